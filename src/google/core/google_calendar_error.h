// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/result.h"

// The failures of the Google connection that are more than a sentence: a refused or lapsed
// sign-in asks for other steps, and a cancellation ends a sign-in silently (no sentence).
namespace GoogleFailure
{
Failure denied();
Failure reconnect();
Failure cancelled();
} // namespace GoogleFailure

namespace GoogleTexts
{
inline const QString kInvalidResponse = QStringLiteral("Google returned an invalid response.");
inline const QString kSyncFailed = QStringLiteral(
    "Google Calendar couldn’t sync. Check your connection or reconnect and try again.");
inline const QString kMissingScope
    = QStringLiteral("Please allow calendar list and event access when connecting Google.");
inline const QString kTooManyEvents
    = QStringLiteral("This calendar has too many events to load. Choose fewer calendars.");
inline const QString kRandomFailed = QStringLiteral("Couldn’t start a secure sign-in. Try again.");
inline const QString kTimedOut = QStringLiteral("The request timed out.");
// These two name the other platform's places; the local wording comes from the one table.
QString notSetUp();
// What the keyring said (`why`) follows what could not be done.
QString keyringSaveFailed(const Failure &why);
QString keyringLoadFailed(const Failure &why);
} // namespace GoogleTexts
