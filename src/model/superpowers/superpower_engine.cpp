// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/superpowers/superpower_engine.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

void SuperpowerEngine::advance(Instant now, double idle, bool enabled)
{
    // Counting needs the feature enabled, input within kAwaySeconds and an earlier step. For
    // example, steps 10 s apart add 10, while a gap of 15 s or more, or a clock that ran backwards
    // (negative gap), restarts at 0.
    if (enabled && idle < kAwaySeconds && previous) {
        const double gap = now - *previous;
        if (gap >= 0 && gap < kMaximumGap)
            workSeconds += gap;
        else
            workSeconds = 0;
    } else {
        workSeconds = 0;
    }
    // previous is always moved to now, so the next step is measured from here even after a
    // restart.
    previous = now;
}

std::optional<QString> SuperpowerEngine::next(Instant now,
    const std::optional<PowerReading> &battery, SuperpowerState &state,
    const QList<SuperpowerDefinition> &definitions, bool allowed, const Calendar &calendar)
{
    // The warning rearms on mains power or at 16 % or more, even when firing is not allowed.
    // Between 11 % and 15 % on battery the flag stays, so one drop warns once.
    if (battery && !(battery->onBattery && battery->percent < kRearmPercent))
        state.batteryWarned = false;
    if (!allowed)
        return std::nullopt;

    for (const SuperpowerDefinition &definition : definitions) {
        const auto stored = state.settings.constFind(definition.id);
        // An explicitly disabled superpower is skipped. One with no stored setting uses the
        // defaults.
        if (stored != state.settings.cend() && !stored->enabled)
            continue;
        const SuperpowerSetting setting
            = stored != state.settings.cend() ? *stored : SuperpowerSetting {};

        if (definition.trigger == "battery"_L1) {
            if (battery && battery->onBattery && battery->percent <= kLowPercent
                && !state.batteryWarned) {
                state.batteryWarned = true;
                return definition.id;
            }
        } else if (definition.trigger == "meal"_L1) {
            const std::optional<Calendar::Components> parts = calendar.components(now);
            if (!parts)
                continue;
            const QString key = dayKey(*parts);
            const auto last = state.mealDays.constFind(definition.id);
            // Fires at the exact hour and minute. The stored day key stops a second firing on the
            // same local day, however often this minute is checked.
            if (parts->hour == setting.hour && parts->minute == setting.minute
                && (last == state.mealDays.cend() || *last != key)) {
                state.mealDays.insert(definition.id, key);
                return definition.id;
            }
        } else if (definition.trigger == "work"_L1) {
            // A workMinutes below 1 counts as 1, so 0 fires after 60 s of work.
            const double minutes = static_cast<double>(std::max<qint64>(setting.workMinutes, 1));
            if (workSeconds >= minutes * 60) {
                // The count restarts after firing, so the next firing needs another full stretch.
                workSeconds = 0;
                return definition.id;
            }
        }
    }
    return std::nullopt;
}

void SuperpowerEngine::resetWork()
{
    workSeconds = 0;
    previous.reset();
}

QString SuperpowerEngine::dayKey(const Calendar::Components &day)
{
    // No zero padding, e.g. 7 March 2025 gives "2025-3-7".
    return QString::number(day.year) + u'-' + QString::number(day.month) + u'-'
        + QString::number(day.day);
}
