// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QSizeF>

// Where the parts of the notch panel go, as plain arithmetic over the layout values, so
// that the views only paint what these give.
namespace CompanionGeometry
{

inline constexpr double kRowHeight = 38; // the timer row above the companion
inline constexpr double kBubbleDrop = 10; // the bubble drops this far while fading in
inline constexpr double kBubbleTopGap = 50; // from the end of the notch band to the bubble

// How far the stage is moved up: the whole stage when hidden, nothing when revealed or
// when motion is reduced.
double stageSlide(double safeTop, double stageHeight, double reveal, bool reduceMotion);
double bubbleSlide(double reveal, bool reduceMotion);

// The stage frame: width x (safeTop + stageHeight), at the panel's top-left corner.
QRectF stageFrame(double width, double safeTop, double stageHeight);

enum class StageContent {
    Visit, // content at the top, 16 free at the bottom
    FocusVisit, // like Visit, with the "00:00" row above a shorter companion
    FocusTimer, // the running session's row and companion, centred (8 free above and below)
};

// The row above the companion (empty for a plain visit) and the companion's frame,
// in stage coordinates before the slide.
QRectF timerRow(StageContent content, double width, double safeTop);
QRectF companionFrame(StageContent content, double width, double safeTop, double stageHeight);

// The bubble's content, laid out from the measured heights of the message text and of
// one line of button title. Coordinates are the bubble's own, tail zone included.
struct BubbleLayout {
    QRectF message;
    QRectF close;
    QRectF hairline;
    QRectF okay;
    QRectF later; // empty when the second button is not shown
    double height = 0;
};
inline constexpr double kBubbleLeading = 42; // 20 of tail zone, 22 inside the body
inline constexpr double kBubbleTrailing = 20;
inline constexpr double kBubbleVertical = 21;
inline constexpr double kRowSpacing = 16;
inline constexpr double kCloseSide = 24;
inline constexpr double kMessageCloseGap = 12;
inline constexpr double kButtonGap = 10;
inline constexpr double kButtonPadding = 10;

// Narrower than this, "Okay, Kelvo" and "Later" no longer fit their buttons.
inline constexpr double kReadableBubbleWidth = 300;

// The width left for the message text in a bubble of the given width.
double messageWidth(double bubbleWidth);
// `messageHeight` is the height the message shows at (`shownMessageHeight`).
BubbleLayout bubbleLayout(
    double bubbleWidth, double messageHeight, double buttonTitleHeight, bool showsLater);
// How high a message of `messageHeight` shows in a bubble at most `heightLimit` high (0:
// no limit): whole where it fits, else what the close button and the buttons leave (at
// least the close button's row); the rest scrolls inside the bubble.
double shownMessageHeight(double bubbleWidth, double messageHeight, double buttonTitleHeight,
    bool showsLater, double heightLimit);

} // namespace CompanionGeometry
