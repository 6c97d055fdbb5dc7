#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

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
