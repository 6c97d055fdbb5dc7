// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/settings.h"
#include "platform/user_defaults.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so the comparison fails instead of the
    // test erroring.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A settings file as earlier versions wrote it, every setting in it, is read through the table
// and written back the same bytes: the table keeps each key's name and stored type.
TEST(Settings, AnExistingFileReadsAndRewritesByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"settings.ini"_s);
    // The length is given because the bytes hold a zero, at which construction from a plain char
    // pointer would stop.
    const QByteArray frame("\x01\xd9\xd0\xcb\x00\x03\x00\x00", 8);
    {
        // The block ends the QSettings object, which writes the file before its bytes are taken.
        QSettings earlier(path, QSettings::IniFormat);
        earlier.setValue(u"calendar.connected"_s, true);
        // A comma inside a list item and a map value checks that the INI quoting survives the
        // round trip.
        earlier.setValue(u"calendar.selected"_s, QStringList { u"home"_s, u"work, late"_s });
        earlier.setValue(u"calendar.reminders"_s, false);
        earlier.setValue(u"calendar.delivered"_s, QVariantMap { { u"standup@1"_s, 1765000000.5 } });
        earlier.setValue(
            u"calendar.titles"_s, QVariantMap { { u"folder/work"_s, u"Work, late"_s } });
        earlier.setValue(u"calendar.store"_s, u"folder"_s);
        earlier.setValue(u"calendar.root"_s, u"~/Calendars"_s);
        earlier.setValue(u"calendar.addresses"_s, QStringList { u"asha@example.org"_s });
        earlier.setValue(u"google.calendar.selected"_s, QStringList { u"primary"_s, u"team"_s });
        earlier.setValue(u"selectedCharacter"_s, u"fox"_s);
        earlier.setValue(u"kelvoManagedFocus"_s, true);
        earlier.setValue(u"focusShortcutsTool"_s, u"/opt/kelvo/kelvo-shortcuts"_s);
        earlier.setValue(u"KelvoDuskDashboard"_s, frame);
        earlier.setValue(u"KelvoDuskDashboard.decorations"_s, u"1 37 1 1"_s);
    }
    const QByteArray before = fileBytes(path);
    ASSERT_TRUE(before.contains("calendar.connected=true"));

    // Opens the same file through the settings table, which names each key and its stored type.
    UserDefaults defaults(path);
    // Reads one setting and writes it straight back, asserting the write succeeded. After all
    // fourteen, the file must be byte for byte the same, so each table type must match what
    // QSettings stored.
    const auto again = [&](const auto &setting) {
        defaults.write(setting, defaults.read(setting));
        ASSERT_TRUE(defaults.lastWrite().ok());
    };
    EXPECT_TRUE(defaults.read(Settings::calendarConnected));
    EXPECT_EQ(
        defaults.read(Settings::calendarSelected), (QStringList { u"home"_s, u"work, late"_s }));
    EXPECT_FALSE(defaults.read(Settings::calendarReminders));
    EXPECT_EQ(defaults.read(Settings::calendarDelivered),
        (NumbersByName { { u"standup@1"_s, 1765000000.5 } }));
    EXPECT_EQ(defaults.read(Settings::calendarTitles),
        (TextsByName { { u"folder/work"_s, u"Work, late"_s } }));
    EXPECT_EQ(defaults.read(Settings::calendarStore), u"folder"_s);
    EXPECT_EQ(defaults.read(Settings::calendarRoot), u"~/Calendars"_s);
    // The INI form keeps a one-element list as a plain text.
    EXPECT_EQ(defaults.read(Settings::calendarAddresses), QStringList { u"asha@example.org"_s });
    EXPECT_EQ(defaults.read(Settings::googleSelected), (QStringList { u"primary"_s, u"team"_s }));
    EXPECT_EQ(defaults.read(Settings::selectedCharacter), u"fox"_s);
    EXPECT_TRUE(defaults.read(Settings::managedFocus));
    EXPECT_EQ(defaults.read(Settings::focusShortcutsTool), u"/opt/kelvo/kelvo-shortcuts"_s);
    // The binary value reads back as the same eight bytes.
    EXPECT_EQ(defaults.read(Settings::windowFrame), frame);
    EXPECT_EQ(defaults.read(Settings::windowDecorations), u"1 37 1 1"_s);

    again(Settings::calendarConnected);
    again(Settings::calendarSelected);
    again(Settings::calendarReminders);
    again(Settings::calendarDelivered);
    again(Settings::calendarTitles);
    again(Settings::calendarStore);
    again(Settings::calendarRoot);
    again(Settings::calendarAddresses);
    again(Settings::googleSelected);
    again(Settings::selectedCharacter);
    again(Settings::managedFocus);
    again(Settings::focusShortcutsTool);
    again(Settings::windowFrame);
    again(Settings::windowDecorations);
    // Every key written by the earlier version is rewritten above, so any change of form or
    // quoting shows here.
    EXPECT_EQ(fileBytes(path), before);
}

// A value missing reads the setting's default; one of another type (a hand's or an older
// version's) reads what the table says, and the file keeps it until the setting is written.
TEST(Settings, AMissingOrMistypedValueReadsWhatTheTableSays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"settings.ini"_s);
    {
        // The file does not exist yet, so every read gives the table's default: connected false,
        // reminders true, lists and maps empty.
        UserDefaults empty(path);
        EXPECT_FALSE(empty.read(Settings::calendarConnected));
        EXPECT_TRUE(empty.read(Settings::calendarReminders));
        // holds reports whether the key is in the file, which an empty default read cannot tell.
        EXPECT_FALSE(empty.holds(Settings::calendarSelected));
        EXPECT_TRUE(empty.read(Settings::calendarSelected).isEmpty());
        EXPECT_TRUE(empty.read(Settings::calendarDelivered).isEmpty());
        EXPECT_TRUE(empty.read(Settings::windowFrame).isEmpty());
    }
    {
        // Values of the wrong type, written by hand rather than through QSettings.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\n"
                   "calendar.connected=maybe\n"
                   "calendar.reminders=7\n"
                   "calendar.delivered=soon\n"
                   "calendar.titles=Work\n"
                   "kelvoManagedFocus=1\n");
    }
    UserDefaults defaults(path);
    // maybe is not a boolean, so the default false is read.
    EXPECT_FALSE(defaults.read(Settings::calendarConnected));
    // 7 for a boolean yields the reminders default, true.
    EXPECT_TRUE(defaults.read(Settings::calendarReminders));
    EXPECT_TRUE(defaults.read(Settings::calendarDelivered).isEmpty());
    // The key is present although its value is unusable, so holds stays true while read gives the
    // empty default.
    EXPECT_TRUE(defaults.holds(Settings::calendarDelivered));
    EXPECT_TRUE(defaults.read(Settings::calendarTitles).isEmpty());
    // 1 reads false: a number text is not taken as the stored boolean.
    EXPECT_FALSE(defaults.read(Settings::managedFocus));
    // writeRaw stores a map where the table expects a list. The key is then held, but read gives
    // an empty list.
    defaults.writeRaw(Settings::googleSelected, QVariantMap { { u"primary"_s, 1 } });
    EXPECT_TRUE(defaults.holds(Settings::googleSelected));
    EXPECT_TRUE(defaults.read(Settings::googleSelected).isEmpty());
    // readRaw returns the stored text untouched: the file keeps maybe until the setting is
    // written.
    EXPECT_EQ(defaults.readRaw(Settings::calendarConnected).toString(), u"maybe"_s);
}
