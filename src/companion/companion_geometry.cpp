// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/companion_geometry.h"

#include <algorithm>

namespace CompanionGeometry
{

// The offset is linear in `reveal`: 0 moves the whole stage up out of view, 1 leaves it in place.
// For example, safeTop 30, stageHeight 200 and reveal 0.5 give -115. Reduced motion always gives
// 0.
double stageSlide(double safeTop, double stageHeight, double reveal, bool reduceMotion)
{
    return reduceMotion ? 0.0 : -(safeTop + stageHeight) * (1 - reveal);
}

double bubbleSlide(double reveal, bool reduceMotion)
{
    // Reveal 0 gives -10, 0.5 gives -5, 1 gives 0.
    return reduceMotion ? 0.0 : -kBubbleDrop * (1 - reveal);
}

QRectF stageFrame(double width, double safeTop, double stageHeight)
{
    return QRectF(0, 0, width, safeTop + stageHeight);
}

namespace
{
// The focus timer's content (safeTop + row + companion) is 16 shorter than the stage and
// centred in it.
double contentTop(StageContent content)
{
    return content == StageContent::FocusTimer ? 8.0 : 0.0;
}
} // namespace

QRectF timerRow(StageContent content, double width, double safeTop)
{
    // A plain visit has no row, so its rect is empty.
    if (content == StageContent::Visit)
        return {};
    return QRectF(0, contentTop(content) + safeTop, width, kRowHeight);
}

QRectF companionFrame(StageContent content, double width, double safeTop, double stageHeight)
{
    const bool row = content != StageContent::Visit;
    // With a row, the companion starts below it and gives up 54 of height (the 38 row plus 16
    // free); without one, only 16. FocusTimer, width 300, safeTop 30 and stageHeight 250 give x
    // 12, top 76, 276 × 196.
    const double top = contentTop(content) + safeTop + (row ? kRowHeight : 0.0);
    const double height = std::max(stageHeight - (row ? 54.0 : 16.0), 0.0);
    const double companionWidth = std::max(width - 24, 0.0);
    return QRectF((width - companionWidth) / 2, top, companionWidth, height);
}

double messageWidth(double bubbleWidth)
{
    // A bubble 320 wide leaves 320 - 42 - 20 - 12 - 24 = 222; the result never drops below 1.
    return std::max(
        bubbleWidth - kBubbleLeading - kBubbleTrailing - kMessageCloseGap - kCloseSide, 1.0);
}

BubbleLayout bubbleLayout(
    double bubbleWidth, double messageHeight, double buttonTitleHeight, bool showsLater)
{
    BubbleLayout layout;
    const double left = kBubbleLeading;
    const double contentWidth = std::max(bubbleWidth - kBubbleLeading - kBubbleTrailing, 0.0);
    double y = kBubbleVertical;

    const double shown = std::max(messageHeight, 0.0);
    // The first row is as tall as the message or the close button, whichever is taller.
    const double rowHeight = std::max(shown, kCloseSide);
    layout.message = QRectF(left, y, messageWidth(bubbleWidth), shown);
    layout.close = QRectF(left + contentWidth - kCloseSide, y, kCloseSide, kCloseSide);
    y += rowHeight + kRowSpacing;

    layout.hairline = QRectF(left, y, contentWidth, 1);
    y += 1 + kRowSpacing;

    const double buttonHeight = buttonTitleHeight + 2 * kButtonPadding;
    if (showsLater) {
        // Two buttons share the content width less the 10 gap.
        const double each = (contentWidth - kButtonGap) / 2;
        layout.okay = QRectF(left, y, each, buttonHeight);
        layout.later = QRectF(left + each + kButtonGap, y, each, buttonHeight);
    } else {
        layout.okay = QRectF(left, y, contentWidth, buttonHeight);
    }
    y += buttonHeight + kBubbleVertical;
    // With no message, a 20 high title and one button, the height is 21 + 24 + 16 + 1 + 16 + 40 +
    // 21 = 139.
    layout.height = y;
    return layout;
}

double shownMessageHeight(double bubbleWidth, double messageHeight, double buttonTitleHeight,
    bool showsLater, double heightLimit)
{
    if (heightLimit <= 0)
        return messageHeight;
    // Below the close button's row the bubble's height follows the message one for one.
    const double around
        = bubbleLayout(bubbleWidth, 0, buttonTitleHeight, showsLater).height - kCloseSide;
    // `around` is everything except the first row. In the example above it is 115, so a 200 limit
    // shows at most 85, and never less than the close button's 24.
    return std::min(messageHeight, std::max(heightLimit - around, kCloseSide));
}

} // namespace CompanionGeometry
