// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/wellbeing/sleep_rules.h"

#include "model/document/document_edits.h"
#include "model/document/saved_state.h"

namespace SleepRules
{

void suspend(SavedState &state, const std::optional<IdleBreak> &ongoing, Instant now)
{
    // A break is appended only if one is in progress. appendBreak receives the list itself.
    if (ongoing)
        DocumentEdits::appendBreak(state.idleBreaks, *ongoing);
    // The start is overwritten each time, so a later suspend replaces an earlier one.
    state.sleepStarted = now;
}

bool resume(SavedState &state, Instant now)
{
    // closeSleep does all of the work, and its result tells the caller whether to save.
    return DocumentEdits::closeSleep(state, now);
}

} // namespace SleepRules
