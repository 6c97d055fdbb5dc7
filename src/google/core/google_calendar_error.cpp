// SPDX-License-Identifier: GPL-3.0-or-later
#include "google/core/google_calendar_error.h"

#include "platform/platform_texts.h"

namespace GoogleFailure
{

Failure denied()
{
    // The Denied kind lets callers tell a refused grant apart from other failures as well as show
    // this text.
    return { QStringLiteral(
                 "Google Calendar access wasn’t granted. You can try again whenever you’re ready."),
        Failure::Kind::Denied };
}

Failure reconnect()
{
    return { QStringLiteral("Please reconnect Google Calendar to continue syncing."),
        Failure::Kind::Reconnect };
}

Failure cancelled()
{
    // The reason is empty, and afterSignIn sets no message for this kind, so a cancelled sign-in
    // shows nothing.
    return { {}, Failure::Kind::Cancelled };
}

} // namespace GoogleFailure

namespace GoogleTexts
{

QString notSetUp()
{
    return PlatformTexts::adapted(QStringLiteral(
        "Google Calendar sign-in is being set up for Kelvo. Mac calendars are available now."));
}

QString keyringSaveFailed(const Failure &why)
{
    // The adapted sentence, a space, then the underlying failure's own reason, so the user sees
    // both parts.
    return PlatformTexts::adapted(
               QStringLiteral("Couldn’t save Google sign-in in your Mac Keychain."))
        + QLatin1Char(' ') + why.reason;
}

QString keyringLoadFailed(const Failure &why)
{
    return PlatformTexts::adapted(
               QStringLiteral("Couldn’t read Google sign-in from your Mac Keychain."))
        + QLatin1Char(' ') + why.reason;
}

} // namespace GoogleTexts
