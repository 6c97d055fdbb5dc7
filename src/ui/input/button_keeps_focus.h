// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// A button disabled while it has the keyboard focus (pressed to its limit: Undo with no
// edit left, a stepper at its end) keeps the focus in its group: its parent takes it.
// Left to Qt, the focus moves on to the next control, often the opposite button, which
// the next Space presses. Installed on the application, so every button of every window
// follows it; a group that holds the focus rings itself (FocusRing::showOn).
class ButtonKeepsFocus : public QObject
{
    Q_OBJECT
public:
    // Watches every widget of the application until destroyed.
    explicit ButtonKeepsFocus(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_handing = false;
};
