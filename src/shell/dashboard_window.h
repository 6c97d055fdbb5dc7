// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QRect>

#include <optional>

#include "platform/heap_policy.h"

class UserDefaults;

// The main window: 1280 × 860, titled, its frame remembered under "KelvoDuskDashboard".
// Closing it only hides it; Kelvo keeps running from its tray menu.
class DashboardWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 860;

    explicit DashboardWindow(UserDefaults &defaults, QWidget *parent = nullptr);

    // The window's whole content. On a screen smaller than its minimum size it scrolls
    // inside the window instead of pushing the window past the screen.
    void setContent(QWidget *content);

    // Centres the window on the primary screen, or takes the frame saved by an earlier
    // run when there is one; either way inside the screen's free area, title bar
    // included: until a window manager has framed the window, its frame is the one
    // measured in an earlier run, else an estimate, and the window is placed again
    // once the real one is known.
    void placeInitially();
    void saveFrame() const;

signals:
    // The window was shown (true) or hidden, closed or minimised (false).
    void shownChanged(bool shown);
    // Closed by its user, not minimised: what its pages drew can go until it opens again.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Keeps the frame (title bar included) inside the free area of its screen; `wanted`
    // is the inner geometry asked for, none for the preferred size centred.
    void fitToScreen(const std::optional<QRect> &wanted);
    // The margins the frame has: measured once framed, else planned.
    QMargins decorations() const;
    QMargins measuredDecorations() const;
    // The window is on screen in its frame: its real margins are known.
    void framed();

    UserDefaults &m_defaults;
    QSize m_contentMinimum;
    QMargins m_planned;
    bool m_framed = false;
    bool m_exposedSinceShown = false;
    // What the first placement asked for, placed again with the real frame.
    std::optional<std::optional<QRect>> m_placement;
    // Hands back the heap the closed window's pages held.
    HeapPolicy::Trim m_heapTrim;
};
