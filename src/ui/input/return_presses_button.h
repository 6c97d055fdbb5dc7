// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;

// Return and Enter press the focused button as Space does, in the main window as in the
// sheets: a button outside a dialog answers only Space on its own, and one in a dialog
// would hand Return to the dialog's default button instead. Installed on the application,
// so every window follows it.
class ReturnPressesButton : public QObject
{
    Q_OBJECT
public:
    // Watches every widget of the application until destroyed.
    explicit ReturnPressesButton(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The button Return went down on, which its release clicks.
    QPointer<QAbstractButton> m_pressed;
};
