// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

#include "platform/screen_info.h"

// Where the companion panel goes and how its stage is shaped: a pure function of the
// screens and of what the panel shows, so it is tested with screens that have a camera
// housing although Linux screens never report one. Global coordinates, y downwards.

// What the panel shows, already resolved from the store and the catalogues.
struct PanelContent {
    bool hasVisit = false;
    bool focusKind = false; // the visit's kind is the focus-complete one
    double reactionWidth = 0; // stage width of the visit's reaction
    bool focusSession = false; // a focus session is recorded
    double focusWidth = 320; // stage width of the focus timer's reaction
    QString text; // what the bubble says; empty without a visit
};

struct PanelPlacement {
    QRectF frame; // the panel window
    double width = 0; // stage width
    double safeTop = 0;
    double stageHeight = 0;
    double bubbleWidth = 0;
};

namespace PanelGeometry
{

inline constexpr double kFocusStageHeight = 280;
inline constexpr double kVisitStageHeight = 242;
inline constexpr double kIdleWidth = 260;
inline constexpr double kRevealSeconds = 0.48;

// Height of `text` wrapped at `width`, in the bubble's measuring font.
using TextHeight = std::function<double(const QString &text, double width)>;

// The screen the panel goes on: the first with a housing, else the primary one.
std::optional<ScreenInfo> chooseScreen(const QList<ScreenInfo> &screens);

// Nothing when there is no screen at all (the panel keeps its last frame).
std::optional<PanelPlacement> place(
    const QList<ScreenInfo> &screens, const PanelContent &content, const TextHeight &textHeight);

// The bubble's measuring font: 16 px, medium weight, the application's family.
double measureBubbleText(const QString &text, double width);

} // namespace PanelGeometry
