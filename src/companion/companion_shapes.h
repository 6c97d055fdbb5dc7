// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainterPath>
#include <QRectF>

// The black stage: square at the top where it meets the screen edge, two curved corners
// of a fixed 23 radius at the bottom. The rectangle is always the bounds of the view it
// backs, so the left and top edges lie at 0.
namespace NotchShape
{
inline constexpr double kCornerRadius = 23;
QPainterPath path(const QRectF &rect);
} // namespace NotchShape

// The speech bubble's body with a 20-long, 30-wide tail on its left side pointing back
// at the companion.
namespace SpeechBubbleShape
{
inline constexpr double kTailLength = 20;
inline constexpr double kTailHalfWidth = 15;

struct Tail {
    double radius; // corner radius of the body
    double centre; // y of the tail's tip
};

// The tail sits at 42 % of the height, moved so that its base stays on the straight
// part of the left edge; in bubbles lower than 78 the upper bound wins.
Tail tail(const QRectF &rect);
QPainterPath path(const QRectF &rect);
} // namespace SpeechBubbleShape
