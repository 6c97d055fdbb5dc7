// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/document/saved_state.h"
#include "support/test_calendars.h"

// The document the crash-safety test saves over and over: a long visit history, so a
// save takes long enough to be killed in the middle.
namespace CrashDocument
{

inline constexpr int kHistory = 5000;

inline SavedState largeDocument()
{
    SavedState state = SavedState::fresh(Instant { 787000000 }, zone(QStringLiteral("UTC")));
    state.onboardingComplete = true;
    QList<Moment> history;
    history.reserve(kHistory);
    for (int i = 0; i < kHistory; ++i) {
        Moment moment;
        moment.title = QStringLiteral("Visit %1").arg(i);
        moment.message = QStringLiteral("A few sips now. Your next idea can wait a moment.");
        moment.date = Instant { 787000000.0 + i };
        moment.messageKey = KelvoMessage::water;
        history.append(moment);
    }
    state.moments = history.mid(0, 100);
    state.activityHistory = history;
    return state;
}

} // namespace CrashDocument
