// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt_screen_source.h"

#include <QGuiApplication>
#include <QScreen>

QtScreenSource::QtScreenSource(QObject *parent)
    : ScreenSource(parent)
{
    // Screens present now are watched here; later ones are picked up through screenAdded.
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        // The new screen is watched before changed is emitted, so listeners reading screens() also
        // hear its later geometry changes.
        watch(screen);
        emit changed();
    });
    // A removed screen needs no disconnect: Qt drops connections when their sender is destroyed.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenSource::changed);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenSource::changed);
}

void QtScreenSource::watch(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenSource::changed);
}

QList<ScreenInfo> QtScreenSource::screens() const
{
    QList<ScreenInfo> result;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (QScreen *screen : QGuiApplication::screens()) {
        ScreenInfo info;
        info.frame = QRectF(screen->geometry());
        // Geometry is the whole screen; the available geometry leaves out the desktop's panels and
        // docks.
        info.available = QRectF(screen->availableGeometry());
        // The primary screen is matched by pointer against the application's primary screen.
        info.primary = screen == primary;
        result.append(info);
    }
    return result;
}
