// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The focus session's lengths and texts, shared by the Focus page and Today's focus card.
namespace FocusRules
{

// "%02d:00" of a length in minutes (25 → "25:00", 5 → "05:00").
QString lengthText(int minutes);

// A length chip's label (25 → "25 min").
QString chipText(int minutes);

// Share of a running session already done: 1 − remaining / max(minutes × 60, 1), kept
// within 0…1 even when `focusMinutes` is 0, negative or damaged.
double progress(qint64 remainingSeconds, qint64 focusMinutes);

// The chip lengths of the Today focus card and of the Focus page.
QList<int> todayChips();
QList<int> pageChips();

} // namespace FocusRules
