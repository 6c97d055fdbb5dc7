#include "shell/dashboard_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <optional>

#include "mainwindow/main_view.h"
#include "platform/user_defaults.h"
#include "shell/window_frame.h"
#include "ui/theme.h"

DashboardWindow::DashboardWindow(UserDefaults &defaults, QWidget *parent)
    : QMainWindow(parent)
    , m_defaults(defaults)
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
    // The design's least size where the screen has room for it; below that the content
    // takes what the screen holds (its pages scroll, its layouts stack).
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
    const QByteArray saved = m_defaults.value(kFrameKey).toByteArray();
    fitToScreen(!saved.isEmpty() && restoreGeometry(saved));
}

void DashboardWindow::fitToScreen(bool fromSavedFrame)
{
    const std::optional<QRect> current
        = fromSavedFrame ? std::optional<QRect>(geometry()) : std::nullopt;
    const QScreen *screen = current ? QGuiApplication::screenAt(current->center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QMargins decorations(inner.left() - frame.left(), inner.top() - frame.top(),
        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QSize contentMinimum = m_contentMinimum.isValid() ? m_contentMinimum : minimumSize();
    setMinimumSize(WindowFrame::minimum(available, contentMinimum, decorations));
    setGeometry(WindowFrame::fit(available, QSize(kWidth, kHeight), current, decorations));
}

void DashboardWindow::saveFrame() const
{
    m_defaults.setValue(kFrameKey, saveGeometry());
}

void DashboardWindow::closeEvent(QCloseEvent *event)
{
    saveFrame();
    hide();
    event->ignore();
}

void DashboardWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The title bar's height is known only once the window manager has framed it, and
    // the screens may have changed while the window was hidden.
    QTimer::singleShot(0, this, [this] {
        const QScreen *screen = this->screen();
        if (isVisible() && screen && !screen->availableGeometry().contains(frameGeometry()))
            fitToScreen(true);
    });
    emit shownChanged(true);
}

void DashboardWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    emit shownChanged(false);
}
