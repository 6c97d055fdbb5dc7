// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <thread>

#include "platform/settings.h"
#include "platform/user_defaults.h"

using namespace Qt::Literals::StringLiterals;

// The one instance lives for the whole run, so a change must reach the file at once: a
// crash or a kill before the instance ends loses nothing.
TEST(UserDefaults, AChangeIsInTheFileBeforeTheInstanceEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"Quorvel/defaults.ini"_s);
    UserDefaults defaults(path);
    defaults.write(Settings::selectedCharacter, u"fox"_s);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("selectedCharacter=fox"));
}

// What one run stores the next reads back, with the types the readers test for.
TEST(UserDefaults, TheNextRunReadsWhatThisOneStored)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"defaults.ini"_s);
    {
        UserDefaults defaults(path);
        defaults.write(Settings::calendarConnected, true);
        defaults.write(Settings::calendarSelected, QStringList { u"a"_s, u"b"_s });
        EXPECT_FALSE(defaults.holds(Settings::calendarReminders));
    }
    const UserDefaults next(path);
    EXPECT_TRUE(next.read(Settings::calendarConnected));
    EXPECT_EQ(next.read(Settings::calendarSelected), (QStringList { u"a"_s, u"b"_s }));
    EXPECT_TRUE(next.holds(Settings::calendarSelected));
    EXPECT_TRUE(next.read(Settings::calendarReminders)); // absent: its default
}

// A write that fails says so and keeps the value, which the next write that works takes
// to the file with it.
TEST(UserDefaults, AFailedWriteIsReportedAndCarriedByTheNextOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"Quorvel/defaults.ini"_s);
    QFile blocker(dir.filePath(u"Quorvel"_s)); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UserDefaults defaults(path);
    QList<Result<void>> told;
    defaults.onWrite = [&](const Result<void> &written) { told.append(written); };

    const Result<void> failure
        = Failure::fileSystem(u"The settings file “%1” couldn’t be written."_s.arg(path));
    defaults.write(Settings::calendarStore, u"folder"_s);
    defaults.write(Settings::calendarConnected, true);
    EXPECT_EQ(defaults.lastWrite(), failure);
    EXPECT_EQ(defaults.read(Settings::calendarStore), u"folder"_s);

    ASSERT_TRUE(QFile::remove(dir.filePath(u"Quorvel"_s)));
    defaults.write(Settings::selectedCharacter, u"fox"_s);
    EXPECT_TRUE(defaults.lastWrite().ok());
    EXPECT_EQ(told, (QList<Result<void>> { failure, failure, Result<void>() }));
    const UserDefaults next(path);
    EXPECT_EQ(next.read(Settings::calendarStore), u"folder"_s);
    EXPECT_TRUE(next.read(Settings::calendarConnected));
    EXPECT_EQ(next.read(Settings::selectedCharacter), u"fox"_s);
}

// The settings hold calendar ids, delivered meetings and addresses: whatever the umask,
// the folder and the file a write makes are the user's alone, and ones an older run
// left open to others are narrowed when the defaults are opened.
TEST(UserDefaults, TheSettingsAndTheirFolderAreOwnerOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(u"config/Quorvel"_s);
    const QString path = folder + u"/defaults.ini"_s;
    const mode_t umask = ::umask(0);
    {
        UserDefaults defaults(path);
        defaults.write(Settings::selectedCharacter, u"fox"_s);
    }
    ::umask(umask);
    EXPECT_EQ(QFile::permissions(folder) & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(path) & 0x0077, 0);

    ::chmod(folder.toUtf8().constData(), 0755);
    ::chmod(path.toUtf8().constData(), 0644);
    UserDefaults again(path);
    EXPECT_EQ(QFile::permissions(folder) & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(path) & 0x0077, 0);
    EXPECT_EQ(again.read(Settings::selectedCharacter), u"fox"_s);
}

// A folder or a named pipe in the settings file's place is looked at, never read: the
// values live for the run, the failure says what is there, and it stays as it was.
TEST(UserDefaults, ANonFileInPlaceIsLeftAsItIsAndTheValuesLiveForTheRun)
{
    for (const bool folder : { true, false }) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.ini"));
        if (folder)
            ASSERT_TRUE(QDir().mkpath(file));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        UserDefaults defaults(file);
        const QString said
            = QStringLiteral("“%1” is %2; Kelvo leaves it as it is and keeps its "
                             "settings only while it runs.")
                  .arg(file, folder ? u"a folder, not a file"_s : u"not a regular file"_s);
        EXPECT_EQ(defaults.lastWrite(), Result<void>(Failure::fileSystem(said)));
        Result<void> told;
        defaults.onWrite = [&](const Result<void> &written) { told = written; };
        defaults.write(Settings::managedFocus, true);
        EXPECT_EQ(told, Result<void>(Failure::fileSystem(said)));
        EXPECT_TRUE(defaults.holds(Settings::managedFocus));
        EXPECT_TRUE(defaults.read(Settings::managedFocus));
        struct stat info {
        };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(S_ISDIR(info.st_mode), folder);
        EXPECT_EQ(S_ISFIFO(info.st_mode), !folder);
    }
}

// A settings file far longer than any Kelvo writes is never read, nor written over: it is
// moved aside whole, owner-only, and the settings start again in a new file.
TEST(UserDefaults, ASettingsFileTooLargeIsMovedAsideUnread)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    const QByteArray head = "[General]\nselectedCharacter=fox\n";
    {
        QFile large(file);
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        large.write(head);
        ASSERT_TRUE(large.resize(20 << 20));
        ASSERT_TRUE(large.setPermissions(QFile::permissions(file) | QFileDevice::ReadOther));
    }
    const QString aside = file + u".too-large"_s;
    {
        QFile taken(aside); // a name taken by an earlier run is left alone
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    UserDefaults defaults(file);
    ASSERT_TRUE(defaults.setAside());
    EXPECT_EQ(defaults.setAside()->path, aside + u"-2"_s);
    EXPECT_EQ(defaults.setAside()->said,
        QStringLiteral("The settings file “%1” is larger than 1 MB, far more than any settings "
                       "file holds; Kelvo moved it to “%2” unread and starts with its default "
                       "settings.")
            .arg(file, aside + u"-2"_s));
    EXPECT_TRUE(defaults.lastWrite().ok());
    EXPECT_FALSE(defaults.holds(Settings::selectedCharacter));

    defaults.write(Settings::managedFocus, true);
    EXPECT_TRUE(defaults.lastWrite().ok());
    EXPECT_TRUE(UserDefaults(file).read(Settings::managedFocus));
    QFile kept(aside + u"-2"_s);
    EXPECT_EQ(kept.size(), 20 << 20);
    EXPECT_EQ(kept.permissions() & 0x0077, 0);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.read(head.size()), head);
    EXPECT_EQ(QFileInfo(aside).size(), 0);
}

// Bytes that are no settings file are moved aside whole, owner-only, and the settings
// start from their defaults with a sentence for the banner; every file Kelvo writes,
// whatever its values hold, reads as one.
TEST(UserDefaults, AFileThatIsNoSettingsFileIsKeptAside)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        bool keptAside;
    };
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte.append(char(b));
    const Case cases[] = {
        { "random bytes", QByteArray::fromHex("8f00e3c21a7ffe0d0a41423d43ff00"), true },
        { "a line that is no setting", "[General]\nselectedCharacter=fox\nnot a setting\n", true },
        { "a raw control character",
            "[General]\nname=a\x01"
            "b\n",
            true },
        { "comments, sections, blank lines", "; note\n# note\n\n[General]\nname = fox\n", false },
        { "an empty file", "", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"settings.ini"_s);
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        UserDefaults defaults(file);
        EXPECT_TRUE(defaults.lastWrite().ok());
        if (!c.keptAside) {
            EXPECT_FALSE(defaults.setAside());
            continue;
        }
        ASSERT_TRUE(defaults.setAside());
        const QString aside = file + u".unreadable"_s;
        EXPECT_EQ(defaults.setAside()->path, aside);
        EXPECT_EQ(defaults.setAside()->said,
            QStringLiteral("The settings file “%1” is damaged; Kelvo moved it to “%2” and starts "
                           "with its default settings.")
                .arg(file, aside));
        EXPECT_FALSE(defaults.holds(Settings::selectedCharacter));
        QFile kept(aside);
        EXPECT_EQ(kept.permissions() & 0x0077, 0);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);
    }

    // What Kelvo itself writes: a geometry of every byte, texts with line ends, lists, maps.
    const Setting<QByteArray> frame { "frame"_L1, {}, {} };
    const Setting<QString> name { "name"_L1, {}, {} };
    const Setting<QStringList> ids { "ids"_L1, {}, {} };
    const Setting<NumbersByName> delivered { "delivered"_L1, {}, {} };
    QTemporaryDir dir;
    const QString file = dir.filePath(u"settings.ini"_s);
    {
        UserDefaults defaults(file);
        defaults.write(frame, everyByte);
        defaults.write(name, u"two\nlines\t\x01 ünïcode; = , \"q\""_s);
        defaults.write(ids, QStringList { u"a,b"_s, u"c=d"_s, QString() });
        defaults.write(delivered, NumbersByName { { u"x"_s, 1.5 }, { u"y\n"_s, 2.0 } });
        ASSERT_TRUE(defaults.lastWrite().ok());
    }
    UserDefaults again(file);
    EXPECT_FALSE(again.setAside());
    EXPECT_EQ(again.read(frame), everyByte);
    EXPECT_EQ(again.read(delivered).value(u"y\n"_s), 2.0);
}

// A file near its limit (another program's doing) takes no write that would carry it past
// it, so the next start still reads it; a value far longer than any Kelvo keeps is refused.
TEST(UserDefaults, AWriteNeverTakesTheFilePastItsLimit)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"settings.ini"_s);
    QByteArray full = "[General]\nselectedCharacter=fox\n";
    full += "; " + QByteArray(UserDefaults::kLongest - full.size() - 3, 'x') + "\n";
    ASSERT_EQ(full.size(), UserDefaults::kLongest);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(full);
    }
    {
        UserDefaults defaults(file);
        ASSERT_FALSE(defaults.setAside());
        EXPECT_EQ(defaults.read(Settings::selectedCharacter), u"fox"_s);
        int told = 0;
        defaults.onWrite = [&told](const Result<void> &) { ++told; };
        defaults.write(Settings::windowFrame, QByteArray(100, 'g'));
        EXPECT_FALSE(defaults.lastWrite().ok());
        EXPECT_TRUE(defaults.lastWrite().failure().reason.startsWith(
            u"The setting “KelvoDuskDashboard” wasn’t saved"_s));
        EXPECT_EQ(told, 1);
    }
    EXPECT_LE(QFileInfo(file).size(), UserDefaults::kLongest);
    UserDefaults next(file);
    EXPECT_FALSE(next.setAside());
    EXPECT_EQ(next.read(Settings::selectedCharacter), u"fox"_s);

    QTemporaryDir empty;
    UserDefaults fresh(empty.filePath(u"settings.ini"_s));
    fresh.write(Settings::calendarSelected, QStringList(1000, QString(100, u'i')));
    EXPECT_FALSE(fresh.lastWrite().ok());
    fresh.write(Settings::calendarSelected, QStringList(10, QString(100, u'i')));
    EXPECT_TRUE(fresh.lastWrite().ok());
}

namespace
{
// Runs `act` on a thread of its own that may not pass over a file's permissions, as a
// user's process may not: root's file capabilities are the thread's to drop.
void withoutOverride(const std::function<void()> &act)
{
    std::thread thread([&] {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct data[2] {};
        ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
        for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH })
            data[capability / 32].effective &= ~(1u << (capability % 32));
        ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
        act();
    });
    thread.join();
}
} // namespace

// A settings file that may not be read is never written over (what it holds would be
// lost), and a write says it could not be read, not that it could not be written.
TEST(UserDefaults, AFileThatMayNotBeReadIsSaidSoAndLeftAsItIs)
{
    for (const mode_t mode : { mode_t(0), mode_t(0200) }) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.ini"_s);
        {
            UserDefaults defaults(path);
            EXPECT_FALSE(defaults.unread());
            defaults.write(Settings::selectedCharacter, u"fox"_s);
        }
        const QByteArray before = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        ASSERT_TRUE(before.contains("fox"));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        withoutOverride([&] {
            UserDefaults defaults(path);
            // Said at start, before any write.
            EXPECT_EQ(defaults.unread(),
                u"The settings file “%1” couldn’t be read; Kelvo starts with its default settings "
                u"and leaves the file as it is."_s.arg(path));
            defaults.write(Settings::managedFocus, true);
            EXPECT_EQ(defaults.lastWrite(),
                Result<void>(
                    Failure::fileSystem(u"The settings file “%1” couldn’t be read."_s.arg(path))));
        });
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
    }
}

// A link in the settings file's place is followed, as the state document's is, also to a
// file not there yet in a folder not there yet (dotfiles kept elsewhere, not yet set up):
// the file it names is read and written, and the link stays.
TEST(UserDefaults, ALinkIsFollowedAlsoToAFileNotThereYet)
{
    for (const bool there : { true, false }) {
        SCOPED_TRACE(there ? "to a file" : "to nothing yet");
        QTemporaryDir dir;
        const QString target = dir.filePath(u"dotfiles/kelvo/settings.ini"_s);
        if (there) {
            UserDefaults first(target);
            first.write(Settings::selectedCharacter, u"fox"_s);
            ASSERT_TRUE(first.lastWrite().ok());
        }
        const QString path = dir.filePath(u"settings.ini"_s);
        ASSERT_TRUE(QFile::link(target, path));
        {
            UserDefaults defaults(path);
            EXPECT_EQ(defaults.read(Settings::selectedCharacter) == u"fox"_s, there);
            defaults.write(Settings::managedFocus, true);
            EXPECT_TRUE(defaults.lastWrite().ok());
        }
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        const UserDefaults next(target);
        EXPECT_TRUE(next.read(Settings::managedFocus));
        EXPECT_EQ(next.read(Settings::selectedCharacter) == u"fox"_s, there);
    }
}
