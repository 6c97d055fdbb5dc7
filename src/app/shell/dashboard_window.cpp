/*
 * Main window painted in the theme's canvas colour. It opens at 1280 × 860 centred on the primary
 * screen unless a saved frame replaces that. Its geometry is stored in the INI settings file when
 * closed. Closing hides it, and every show or hide is reported through shownChanged.
 */
#include "app/shell/dashboard_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "ui/theme.h"

DashboardWindow::DashboardWindow(QString settingsFile, QWidget *parent)
    : QMainWindow(parent)
    , m_settingsFile(std::move(settingsFile))
{
    setWindowTitle(QStringLiteral("Kelvo — Your everyday companion"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::canvas());
    setPalette(palette);
    setAutoFillBackground(true);
    resize(1280, 860);
}

void DashboardWindow::placeInitially()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // With no saved frame, or no primary screen, the centred or default position stands.
    const QByteArray saved
        = QSettings(m_settingsFile, QSettings::IniFormat).value(kFrameKey).toByteArray();
    if (!saved.isEmpty())
        restoreGeometry(saved);
}

void DashboardWindow::saveFrame() const
{
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.setValue(kFrameKey, saveGeometry());
}

void DashboardWindow::closeEvent(QCloseEvent *event)
{
    // The frame is saved before hiding, since a plain hide stores nothing.
    saveFrame();
    hide();
    // Ignoring the event keeps the window alive so it can be shown again later.
    event->ignore();
}

void DashboardWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    emit shownChanged(true);
}

void DashboardWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    emit shownChanged(false);
}
