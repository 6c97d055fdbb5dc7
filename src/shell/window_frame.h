// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// Where the main window opens: a pure function of the screen's free area, so a small
// screen (640 × 480) and a frame remembered on a larger one are tested without a display.
namespace WindowFrame
{

// The window's inner geometry (without the window manager's `decorations`): the saved
// frame when there is one, else `preferred` centred; in both cases no larger than the
// free area `available` and moved wholly inside it.
QRect fit(const QRect &available, const QSize &preferred, const std::optional<QRect> &saved,
    const QMargins &decorations = {});

// The smallest size the window may take there: the content's minimum, but never more
// than fits the free area.
QSize minimum(
    const QRect &available, const QSize &contentMinimum, const QMargins &decorations = {});

// Room for a title bar and thin borders: the frame planned for before a window manager
// framed the window for the first time (openbox's is 22 above and 5 below, most others'
// 30 to 38 above).
inline constexpr QMargins kEstimatedDecorations { 1, 38, 1, 5 };

// The frame's margins as a setting keeps them ("left top right bottom"), and back; a text
// that is not four margins of a plausible frame (0 to 200 each) reads as none.
QString decorationsText(const QMargins &decorations);
std::optional<QMargins> decorationsFrom(const QString &text);

} // namespace WindowFrame
