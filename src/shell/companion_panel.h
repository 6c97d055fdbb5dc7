// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegion>
#include <QWidget>

#include <functional>

class Compositing;

// The small borderless panel that hangs from the top edge of the screen: a frameless
// tool window that floats above other windows on every workspace and has a translucent
// background. It never takes the keyboard, neither when shown nor when clicked (X11's
// WM_HINTS input is false): a click presses its buttons while the window the user types
// in keeps the keys. The shell places, shows and hides it.
class CompanionPanel : public QWidget
{
    Q_OBJECT

public:
    // `pinToAllWorkspaces` keeps the panel on every workspace, above other windows and
    // out of the taskbar, called as it is shown; nothing when empty.
    explicit CompanionPanel(
        std::function<void(QWidget *)> pinToAllWorkspaces, QWidget *parent = nullptr);

    static Qt::WindowFlags windowFlags();

    // The root view the panel hosts, filling it.
    void setContent(QWidget *content);

    // Without a compositor the clear background shows black: the panel is then cut to
    // `shape`, what its content draws (panel coordinates). With one, or with no answer,
    // it stays a whole translucent window.
    void setCompositing(const Compositing *compositing);
    void setShape(const QRegion &shape);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyShape();

    std::function<void(QWidget *)> m_pinToAllWorkspaces;
    QWidget *m_content = nullptr;
    const Compositing *m_compositing = nullptr;
    QRegion m_shape;
};
