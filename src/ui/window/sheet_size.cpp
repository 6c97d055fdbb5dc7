// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/sheet_size.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace SheetSize
{

QSize bounded(const QSize &preferred, const QRect &available)
{
    // The room never drops below 1 × 1. A 1920 × 1080 free area leaves 1904 × 1032.
    const QSize room = (available.size() - kFrameRoom).expandedTo(QSize(1, 1));
    return preferred.boundedTo(room);
}

QSize fitting(const QSize &preferred, const QWidget *anchor)
{
    const QScreen *screen = anchor ? anchor->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the preferred size is returned unbounded.
    return screen ? bounded(preferred, screen->availableGeometry()) : preferred;
}

} // namespace SheetSize
