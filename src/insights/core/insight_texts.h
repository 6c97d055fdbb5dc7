// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

#include "insights/core/insight_day.h"

// The Insights page's figures and sentences, worked out from its two windows. Numbers
// are plain decimal integers next to fixed words, never in plural forms; move and rest
// are minutes, written as the Today page writes them ("1h 5m").
namespace InsightTexts
{

QString periodLabel(int period); // "Last 7 days"
QString glanceHeading(int period);
QString taskChartSubtitle(int period);
QString wellbeingChartSubtitle(int period);
QString detailsTitle(int period); // "Your last 7 days"
QString headingButtonLabel(const QString &title); // "View task consistency details"
QString information();

// Both charts show their scroll indicators from 8 days on.
bool showsScrollIndicators(int period);

struct RingFigure {
    QString title;
    QString symbol;
    std::int64_t count = 0;
    std::int64_t goal = 0;
};
// The glance's four rings, in order: priorities, water, move and rest goal days. The
// goal of the last three is the period itself.
std::array<RingFigure, 4> glanceRings(const QList<InsightDay> &days, int period);
QString ringFigures(std::int64_t count, std::int64_t goal); // "3 / 7"
// count / goal capped at 1; 0 for a goal of 0.
double ringFraction(std::int64_t count, std::int64_t goal);

// The task bar's height in a track of `track` pixels: its own day's share.
double taskBarHeight(const InsightDay &day, double track);
QString taskColumnFigures(const InsightDay &day); // "2/3"
QString taskColumnLabel(const QString &date, const InsightDay &day);

// The wellbeing column: tiles from the top, for goal indexes 1, 2, 3, 0.
inline constexpr std::array<int, 4> kTileOrder { 1, 2, 3, 0 };
inline constexpr std::array<const char *, 4> kLegend { "Tasks", "Water", "Move", "Rest" };
QString scoreText(const InsightDay &day); // "3/4"
QString wellbeingColumnLabel(const QString &date, const InsightDay &day);

struct InsightRow {
    QString title;
    QString detail;
    QString symbol;
};
// The four top-insights rows; `completedFocus` is the document's all-time count.
std::array<InsightRow, 4> topInsights(const QList<InsightDay> &days,
    const QList<InsightDay> &previous, int period, std::int64_t completedFocus);
QString comparison(std::int64_t change, int period);

// The three text lines under a day's date in the details sheet; the second takes the
// wording of the idle-time prefix ("Mac inactive: " on its own platform).
std::array<QString, 3> detailLines(const InsightDay &day, const QString &inactivePrefix);

// The inspiration quotes and the index after pressing next or previous.
const std::array<QString, 4> &quotes();
int nextQuote(int index);
int previousQuote(int index);

} // namespace InsightTexts
