/*
 * Records sleep in the saved state. Suspend stores the start time and files any idle break still
 * running. Resume turns that start into an unreviewed sleep interval. Both lists keep only the
 * newest kKeptBreaks entries.
 */
#include "app/shell/sleep_rules.h"

#include "model/saved_state.h"

namespace SleepRules
{

namespace
{

void appendCapped(std::optional<QList<IdleBreak>> &list, const IdleBreak &entry)
{
    QList<IdleBreak> &breaks = list.emplace(list.value_or(QList<IdleBreak> {}));
    breaks.append(entry);
    // The oldest entries go first: were kKeptBreaks 3, a list of 5 would lose its first 2.
    if (breaks.size() > kKeptBreaks)
        breaks.remove(0, breaks.size() - kKeptBreaks);
}

} // namespace

void suspend(SavedState &state, const std::optional<IdleBreak> &ongoing, Instant now)
{
    if (ongoing)
        appendCapped(state.idleBreaks, *ongoing);
    state.sleepStarted = now;
}

bool resume(SavedState &state, Instant now)
{
    // Without a stored start there is nothing to close, and false says no interval was added.
    if (!state.sleepStarted)
        return false;
    IdleBreak interval;
    interval.started = *state.sleepStarted;
    interval.ended = now;
    interval.reviewed = false;
    appendCapped(state.sleepIntervals, interval);
    state.sleepStarted.reset();
    return true;
}

} // namespace SleepRules
