// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/panel_placement.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

#include "companion/companion_geometry.h"
#include "ui/theme/theme.h"

namespace PanelGeometry
{

namespace
{

constexpr double kHousingPadding = 12;
constexpr double kRightMargin = 20;
// Below the readable width the bubble's buttons elide their titles: the panel moves left
// instead, and only a screen too narrow for both gets a narrower bubble, never below 160.
constexpr double kMinBubble = CompanionGeometry::kReadableBubbleWidth;
constexpr double kNarrowestBubble = 160;
constexpr double kMaxBubble = 360;
constexpr double kTextInset = 98;
constexpr double kMinTextWidth = 80;
constexpr double kTextHeightLimit = 1000;
constexpr double kLineFactor = 1.3;
constexpr double kBelowStage = 32;
constexpr double kAboveText = 50;
constexpr double kBelowText = 124;
constexpr double kBubbleGap = 16;
// The focus timer stays on top for the whole session: on a small screen it takes at most
// this share of the screen's width and height, its stage and figure scaled down together.
constexpr double kTimerWidthShare = 1.0 / 3;
constexpr double kTimerHeightShare = 0.45;

} // namespace

std::optional<ScreenInfo> chooseScreen(const QList<ScreenInfo> &screens)
{
    for (const ScreenInfo &screen : screens)
        if (screen.safeTop > 0)
            return screen;
    for (const ScreenInfo &screen : screens)
        if (screen.primary)
            return screen;
    return std::nullopt;
}

std::optional<PanelPlacement> place(
    const QList<ScreenInfo> &screens, const PanelContent &content, const TextHeight &textHeight)
{
    const std::optional<ScreenInfo> screen = chooseScreen(screens);
    if (!screen)
        return std::nullopt;
    const double top = std::max(screen->safeTop, 0.0);

    PanelPlacement result;
    result.safeTop = top;
    result.stageHeight
        = !content.hasVisit || content.focusKind ? kFocusStageHeight : kVisitStageHeight;
    double width = content.hasVisit ? content.reactionWidth
        : content.focusSession      ? content.focusWidth
                                    : kIdleWidth;
    if (!content.hasVisit && content.focusSession) {
        const double tallest = screen->frame.height() * kTimerHeightShare - top - kBelowStage;
        const double scale = std::min({ 1.0, screen->frame.width() * kTimerWidthShare / width,
            tallest / result.stageHeight });
        if (scale < 1) {
            width = std::floor(width * std::max(scale, 0.0));
            result.stageHeight = std::floor(result.stageHeight * std::max(scale, 0.0));
        }
    }
    double centre = screen->frame.center().x();
    if (screen->auxiliaryTopLeft && screen->auxiliaryTopRight && top > 0) {
        const double left = screen->auxiliaryTopLeft->right();
        const double right = screen->auxiliaryTopRight->left();
        const double gap = right - left;
        if (gap > 0) {
            centre = (left + right) / 2;
            width = std::max(width, gap + kHousingPadding);
        }
    }
    result.width = width;
    double x = centre - width / 2;
    const double room = screen->frame.width() - width - kBubbleGap;
    result.bubbleWidth = std::min(
        std::clamp(screen->frame.right() - (x + width) - kRightMargin, kMinBubble, kMaxBubble),
        std::max(room, kNarrowestBubble));

    double text = 0;
    if (content.hasVisit && !content.text.isEmpty()) {
        const double measureWidth = std::max(result.bubbleWidth - kTextInset, kMinTextWidth);
        text = std::min(textHeight(content.text, measureWidth), kTextHeightLimit);
    }
    // The bubble grows with its message down to the bottom of the screen's free area
    // (above a panel at the foot of the screen); a longer message scrolls inside it.
    const double freeBottom = screen->available.isEmpty()
        ? screen->frame.bottom()
        : std::min(screen->available.bottom(), screen->frame.bottom());
    const double withText = std::min(top + kAboveText + std::ceil(text * kLineFactor) + kBelowText,
        freeBottom - screen->frame.top());
    const double height = std::max(top + result.stageHeight + kBelowStage, withText);
    const double panelWidth = content.hasVisit ? width + result.bubbleWidth + kBubbleGap : width;
    // The bubble never runs off the screen's right edge: the stage leaves the middle.
    x = std::max(std::min(x, screen->frame.right() - panelWidth), screen->frame.left());
    result.frame = QRectF(x, screen->frame.top(), panelWidth, height);
    return result;
}

double measureBubbleText(const QString &text, double width)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(Theme::TextSize::figure);
    font.setWeight(QFont::Medium);
    const QRectF box = QFontMetricsF(font).boundingRect(
        QRectF(0, 0, width, kTextHeightLimit), Qt::TextWordWrap, text);
    return box.height();
}

} // namespace PanelGeometry
