#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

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

} // namespace WindowFrame
