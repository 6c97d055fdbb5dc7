// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_texts.h"

#include <QHash>

namespace PlatformTexts
{

// Built once, as a function-local static, and returned by reference, so every caller sees the same
// list for the rest of the run. Lookup is by whole string, so each left text must match what
// callers pass exactly: case, punctuation and curly apostrophes included.
const QList<QPair<QString, QString>> &table()
{
    // Short entries match only when they are the whole text, never inside a longer sentence. Each
    // full sentence that contains one of them therefore needs a pair of its own. The comments
    // group the pairs by where the texts are shown.
    static const QList<QPair<QString, QString>> pairs = {
        // Focus bridge status lines.
        { QStringLiteral("Connect Apple Shortcuts to turn on macOS Focus during a session."),
            QStringLiteral(
                "Connect the shortcuts folder to turn on Do Not Disturb during a session.") },
        { QStringLiteral("macOS Focus is connected."),
            QStringLiteral("Do Not Disturb is connected.") },
        { QStringLiteral(
              "One-time setup needed: add Kelvo Focus On and Kelvo Focus Off in Apple Shortcuts."),
            QStringLiteral("One-time setup needed: add Kelvo Focus On and Kelvo Focus Off to the "
                           "shortcuts folder.") },
        { QStringLiteral("Couldn’t connect macOS Focus. Your Kelvo timer is still running."),
            QStringLiteral("Couldn’t connect Do Not Disturb. Your Kelvo timer is still running.") },
        { QStringLiteral("macOS Focus is on for this session."),
            QStringLiteral("Do Not Disturb is on for this session.") },
        { QStringLiteral("Couldn’t turn on macOS Focus. Check the shortcut in Apple Shortcuts."),
            QStringLiteral(
                "Couldn’t turn on Do Not Disturb. Check the shortcut in the shortcuts folder.") },
        { QStringLiteral("macOS Focus is off."), QStringLiteral("Do Not Disturb is off.") },
        { QStringLiteral("Couldn’t turn off macOS Focus. Turn it off in Control Center."),
            QStringLiteral("Couldn’t turn off Do Not Disturb. Turn it off in your desktop’s "
                           "notification settings.") },
        // Focus setup section.
        { QStringLiteral("macOS Focus"), QStringLiteral("Do Not Disturb") },
        { QStringLiteral("Connect macOS Focus"), QStringLiteral("Connect Do Not Disturb") },
        { QStringLiteral("Create these two shortcuts once in Apple Shortcuts:"),
            QStringLiteral(
                "Put these two shortcuts once in the shortcuts folder below, as executable "
                "scripts. “Open shortcuts folder” puts samples for GNOME and KDE in its "
                "“samples” folder:") },
        { QStringLiteral(
              "1. Kelvo Focus On: Get Dates from Shortcut Input, then Set Focus → Do Not "
              "Disturb → On until Time. Use the date from the input as the time."),
            QStringLiteral(
                "1. Kelvo Focus On: reads the end time from the file it is given, then turns "
                "Do Not Disturb on until that time.") },
        { QStringLiteral("2. Kelvo Focus Off: Set Focus → Do Not Disturb → Off."),
            QStringLiteral("2. Kelvo Focus Off: turns Do Not Disturb off.") },
        { QStringLiteral(
              "The end time lets macOS turn Focus off even if Kelvo closes. Ending a session "
              "early runs the Off shortcut. This controls Do Not Disturb; avoid starting a "
              "session if you want to keep another Focus active."),
            QStringLiteral(
                "The end time lets your desktop turn Do Not Disturb off even if Kelvo closes. "
                "Ending a session early runs the Off shortcut. This controls Do Not Disturb; "
                "avoid starting a session if you want to keep Do Not Disturb on yourself.") },
        { QStringLiteral("Open Apple Shortcuts"), QStringLiteral("Open shortcuts folder") },
        // Google Calendar connection.
        { QStringLiteral("Google Calendar sign-in is being set up for Kelvo. Mac calendars are "
                         "available now."),
            QStringLiteral("Google Calendar sign-in is being set up for Kelvo. Calendars on this "
                           "computer are available now.") },
        { QStringLiteral("Couldn’t save Google sign-in in your Mac Keychain."),
            QStringLiteral("Couldn’t save Google sign-in in your keyring.") },
        { QStringLiteral("Couldn’t read Google sign-in from your Mac Keychain."),
            QStringLiteral("Couldn’t read Google sign-in from your keyring.") },
        // Calendar access.
        { QStringLiteral("Calendar access is off. Allow Kelvo in System Settings → Privacy & "
                         "Security → Calendars."),
            QStringLiteral("Calendar access is off. Kelvo reads your calendars from the folder "
                           "~/.calendars (or the one set under “calendar.root” in Kelvo’s "
                           "settings file): create it or point the setting at your synced "
                           "calendars.") },
        { QStringLiteral("Connect Mac calendars"), QStringLiteral("Connect calendars") },
        { QStringLiteral("Open Calendar permissions"), QStringLiteral("Open calendar folder") },
        { QStringLiteral("No calendars found. Check that Calendars is enabled for your accounts "
                         "in Mac Internet Accounts."),
            QStringLiteral("No calendars found. Check that your sync tool (vdirsyncer, for "
                           "example) writes your calendars into Kelvo’s calendar folder.") },
        { QStringLiteral("Your connected calendars are read-only. Add or enable an editable "
                         "calendar in Mac Calendar to create events."),
            QStringLiteral("Your connected calendars are read-only. Make a calendar folder "
                           "writable to create events.") },
        { QStringLiteral("Saved to your chosen calendar and synced by your Mac. Kelvo reminds "
                         "you five minutes before timed events when calendar reminders are on."),
            QStringLiteral("Saved to your chosen calendar folder and synced by your sync tool. "
                           "Kelvo reminds you five minutes before timed events when calendar "
                           "reminders are on.") },
        // Settings page.
        { QStringLiteral("Finish enabling Kelvo in System Settings → General → Login Items."),
            QStringLiteral("Finish enabling Kelvo in your desktop’s autostart settings.") },
        { QStringLiteral("Your reminders and journal stay on this Mac."),
            QStringLiteral("Your reminders and journal stay on this computer.") },
        // General wording used across pages.
        { QStringLiteral("this Mac"), QStringLiteral("this computer") },
        { QStringLiteral("This Mac"), QStringLiteral("This computer") },
        { QStringLiteral("Your reminders stay on your Mac."),
            QStringLiteral("Your reminders stay on this computer.") },
        { QStringLiteral("Saved on this Mac."), QStringLiteral("Saved on this computer.") },
        { QStringLiteral("Keychain"), QStringLiteral("keyring") },
        { QStringLiteral("Login Items"), QStringLiteral("Autostart") },
        { QStringLiteral("Dock"), QStringLiteral("taskbar") },
        // Insights details.
        { QStringLiteral("Mac inactive: "), QStringLiteral("Computer inactive: ") },
    };
    // The reference stays valid after return because the list is static.
    return pairs;
}

// Only the calendar texts whose wording differs when calendars come from the desktop's calendar
// service. Each left text also appears in table(), whose folder wording applies under
// CalendarWording::folder.
const QList<QPair<QString, QString>> &desktopCalendarTable()
{
    // The four left texts are the same as the calendar entries in table(), so either wording
    // replaces the same original.
    static const QList<QPair<QString, QString>> pairs = {
        { QStringLiteral("Calendar access is off. Allow Kelvo in System Settings → Privacy & "
                         "Security → Calendars."),
            QStringLiteral("Calendar access is off. Kelvo reads your calendars from your "
                           "desktop’s calendar service (Evolution Data Server), which isn’t "
                           "answering. Open your calendar app to start it, then try again.") },
        { QStringLiteral("No calendars found. Check that Calendars is enabled for your accounts "
                         "in Mac Internet Accounts."),
            QStringLiteral("No calendars found. Check that Calendar is enabled for your accounts "
                           "in your desktop’s online accounts settings.") },
        { QStringLiteral("Your connected calendars are read-only. Add or enable an editable "
                         "calendar in Mac Calendar to create events."),
            QStringLiteral("Your connected calendars are read-only. Add or enable an editable "
                           "calendar in your calendar app to create events.") },
        { QStringLiteral("Saved to your chosen calendar and synced by your Mac. Kelvo reminds "
                         "you five minutes before timed events when calendar reminders are on."),
            QStringLiteral("Saved to your chosen calendar and synced by your desktop. Kelvo "
                           "reminds you five minutes before timed events when calendar "
                           "reminders are on.") },
    };
    return pairs;
}

// With desktop wording, the text is looked up in the desktop calendar map first. A text not found
// there, and any text under folder wording, goes through the general table. For example, the
// calendar-access text gives the calendar-service sentence with desktop wording and the
// calendar-folder sentence from table() with folder wording.
QString adapted(const QString &text, CalendarWording calendars)
{
    if (calendars == CalendarWording::desktop) {
        // Built from desktopCalendarTable() on the first desktop call only; the language makes a
        // local static's initialisation happen once, even across threads.
        static const QHash<QString, QString> byOriginal = [] {
            QHash<QString, QString> map;
            for (const auto &pair : desktopCalendarTable())
                map.insert(pair.first, pair.second);
            return map;
        }();
        // find rather than value with a default: a missing text must fall through to the general
        // table rather than come back unchanged.
        if (const auto found = byOriginal.find(text); found != byOriginal.end())
            return *found;
    }
    return adapted(text);
}

QString adapted(const QString &text)
{
    // The map is built from table() on the first call only; each later call is a single hash
    // lookup.
    static const QHash<QString, QString> byOriginal = [] {
        QHash<QString, QString> map;
        // insert replaces an existing key, so a left text listed twice maps to its last wording.
        for (const auto &pair : table())
            map.insert(pair.first, pair.second);
        return map;
    }();
    // A text with no entry comes back unchanged, so every text can safely be passed through here.
    return byOriginal.value(text, text);
}

} // namespace PlatformTexts
