#pragma once

#include <QString>

#include <variant>

// Every failure the Google connection reports to its owner. `Cancelled` ends a sign-in
// silently and is never shown; every other kind carries one complete sentence.
struct GoogleCalendarError {
    enum class Kind { Message, Denied, Reconnect, Cancelled };

    Kind kind = Kind::Message;
    QString text; // only for Message

    static GoogleCalendarError message(const QString &sentence)
    {
        return { Kind::Message, sentence };
    }
    static GoogleCalendarError denied() { return { Kind::Denied, {} }; }
    static GoogleCalendarError reconnect() { return { Kind::Reconnect, {} }; }
    static GoogleCalendarError cancelled() { return { Kind::Cancelled, {} }; }

    // The sentence a user would see; empty for a cancellation.
    QString description() const;

    bool operator==(const GoogleCalendarError &) const = default;
};

// A value or the failure that replaced it.
template <typename T> using GoogleResult = std::variant<T, GoogleCalendarError>;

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
QString keyringSaveFailed();
} // namespace GoogleTexts
