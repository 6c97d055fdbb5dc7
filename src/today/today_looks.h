// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The Today page's colours by rule.
namespace TodayLooks
{

// Row look of the i-th pending priority (cycles every three rows).
struct PriorityRowStyle {
    QString icon;
    QColor iconColor;
    QColor tint;
};
PriorityRowStyle priorityRowStyle(int index);

// Tint of a reminder by its built-in id: water blue, eyes orange, evening and sleepy
// purple, anything else (stretch, custom) the accent.
QColor reminderTint(const std::optional<QString> &builtInID);

} // namespace TodayLooks
