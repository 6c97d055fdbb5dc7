// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// How large a sheet opens: the size its form is laid out for where the screen has room,
// else what the screen's free area holds (its form scrolls, its buttons stay on screen).
namespace SheetSize
{

// Room kept around a sheet for the window manager's frame and title bar.
inline constexpr QSize kFrameRoom { 16, 48 };

// `preferred`, no larger than `available` less the frame's room.
QSize bounded(const QSize &preferred, const QRect &available);

// `preferred` bounded by the free area of the screen `anchor` is on (the primary screen
// without one).
QSize fitting(const QSize &preferred, const QWidget *anchor);

} // namespace SheetSize
