#include "google/core/google_calendar_error.h"

#include "platform/platform_texts.h"

QString GoogleCalendarError::description() const
{
    switch (kind) {
    case Kind::Message:
        return text;
    case Kind::Denied:
        return QStringLiteral(
            "Google Calendar access wasn’t granted. You can try again whenever you’re ready.");
    case Kind::Reconnect:
        return QStringLiteral("Please reconnect Google Calendar to continue syncing.");
    case Kind::Cancelled:
        break;
    }
    return {};
}

namespace GoogleTexts
{

QString notSetUp()
{
    return PlatformTexts::adapted(QStringLiteral(
        "Google Calendar sign-in is being set up for Kelvo. Mac calendars are available now."));
}

QString keyringSaveFailed()
{
    return PlatformTexts::adapted(
        QStringLiteral("Couldn’t save Google sign-in in your Mac Keychain. Please try again."));
}

} // namespace GoogleTexts
