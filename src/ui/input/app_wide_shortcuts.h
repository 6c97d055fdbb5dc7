// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

class QAction;

// Gives actions' shortcuts to every window of the application. Qt answers a shortcut only
// while the window holding its action takes input, so a sheet open over the main window
// (window-modal) would silence the main window's menu shortcuts; this answers them from
// the sheet, a dialog or any other window. Installed on the application until destroyed.
class AppWideShortcuts : public QObject
{
    Q_OBJECT
public:
    // The actions stay owned elsewhere; one destroyed is dropped.
    explicit AppWideShortcuts(const QList<QAction *> &actions, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QAction *> m_actions;
};
