// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/dashboard_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <optional>
#include <utility>

#include "mainwindow/main_view.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "shell/window_frame.h"
#include "ui/theme/theme.h"

DashboardWindow::DashboardWindow(UserDefaults &defaults, QWidget *parent)
    : QMainWindow(parent)
    , m_defaults(defaults)
    , m_planned(WindowFrame::decorationsFrom(defaults.read(Settings::windowDecorations))
                    .value_or(WindowFrame::kEstimatedDecorations))
{
    setWindowTitle(QStringLiteral("Kelvo — Your everyday companion"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::canvas());
    setPalette(palette);
    setAutoFillBackground(true);
    resize(kWidth, kHeight);
}

void DashboardWindow::setContent(QWidget *content)
{
    // The window's least size (the one at which every page keeps its columns beside the
    // sidebar) where the screen has room for it; below that the content takes what the
    // screen holds (its pages scroll, its layouts stack).
    m_contentMinimum = QSize(MainView::kMinimumWidth, MainView::kMinimumHeight)
                           .expandedTo(content->minimumSize())
                           .expandedTo(content->minimumSizeHint());
    auto *scroll = new QScrollArea;
    scroll->setFocusPolicy(Qt::NoFocus); // Tab reaches what it holds, not the area
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    setCentralWidget(scroll);
}

void DashboardWindow::placeInitially()
{
    const QByteArray saved = m_defaults.read(Settings::windowFrame);
    const std::optional<QRect> wanted
        = !saved.isEmpty() && restoreGeometry(saved) ? std::optional(geometry()) : std::nullopt;
    if (!m_framed)
        m_placement = wanted;
    fitToScreen(wanted);
}

QMargins DashboardWindow::measuredDecorations() const
{
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
        frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

QMargins DashboardWindow::decorations() const
{
    return m_framed ? measuredDecorations() : m_planned;
}

void DashboardWindow::fitToScreen(const std::optional<QRect> &wanted)
{
    const QScreen *screen = wanted ? QGuiApplication::screenAt(wanted->center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = decorations();
    const QSize contentMinimum = m_contentMinimum.isValid() ? m_contentMinimum : minimumSize();
    setMinimumSize(WindowFrame::minimum(available, contentMinimum, frame));
    setGeometry(WindowFrame::fit(available, QSize(kWidth, kHeight), wanted, frame));
}

void DashboardWindow::framed()
{
    if (!isVisible())
        return;
    // No frame yet means no window manager (or one that frames later): the plan stands.
    if (const QMargins measured = measuredDecorations(); !measured.isNull()) {
        m_framed = true;
        if (measured != m_planned) {
            m_planned = measured;
            m_defaults.write(Settings::windowDecorations, WindowFrame::decorationsText(measured));
            // Placed for another frame: placed again, as asked, for this one.
            if (m_placement) {
                fitToScreen(*std::exchange(m_placement, std::nullopt));
                return;
            }
        }
    }
    m_placement.reset();
    const QScreen *screen = this->screen();
    if (screen && !screen->availableGeometry().contains(frameGeometry()))
        fitToScreen(geometry());
}

void DashboardWindow::saveFrame() const
{
    m_defaults.write(Settings::windowFrame, saveGeometry());
}

void DashboardWindow::closeEvent(QCloseEvent *event)
{
    saveFrame();
    hide();
    event->ignore();
    // Kelvo lives closed most of the day: a hidden window would keep its native window
    // and its backing store (an image of the whole window shared with the X server), so
    // both go and are made again when it is shown, with what its pages drew.
    destroy();
    emit closed();
    m_heapTrim.start(HeapPolicy::Lever::trimAtClose);
}

void DashboardWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The frame's margins are known once the window manager has framed the window, which
    // it does before the window is first exposed; and the screens may have changed while
    // the window was hidden.
    m_exposedSinceShown = false;
    if (QWindow *handle = windowHandle())
        handle->installEventFilter(this);
    emit shownChanged(true);
}

bool DashboardWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && !m_exposedSinceShown
        && windowHandle()->isExposed()) {
        m_exposedSinceShown = true;
        // At once, so the first paint already has the window's final size.
        framed();
    }
    return QMainWindow::eventFilter(watched, event);
}

void DashboardWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    emit shownChanged(false);
}
