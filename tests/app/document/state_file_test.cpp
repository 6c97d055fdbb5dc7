// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "app/document/state_file.h"

namespace
{

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned modeOf(const QString &path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// The path made, or the failure's sentence: either reads plainly in a failed expectation.
QString madeOrWhy(const Result<QString> &made)
{
    return made.ok() ? made.value() : QStringLiteral("failed: ") + made.failure().reason;
}

} // namespace

TEST(StateFile, DefaultLocationFollowsTheDataFolder)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_EQ(StateFile::defaultLocation(), dir.path() + QStringLiteral("/Quorvel/state.json"));
    qputenv("XDG_DATA_HOME", old);
}

TEST(StateFile, WriteCreatesAnOwnerOnlyFolderAndFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deep/Quorvel/state.json"));
    EXPECT_TRUE(StateFile::write(file, "{\"a\":1}").ok());
    EXPECT_EQ(contents(file), QByteArray("{\"a\":1}"));
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(modeOf(QFileInfo(file).absolutePath()), 0700);

    EXPECT_TRUE(StateFile::write(file, "{}").ok());
    EXPECT_EQ(contents(file), QByteArray("{}"));
    // Nothing but the document is left in the folder.
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files).size(), 1);
}

TEST(StateFile, WriteIntoAFolderThatCannotBeCreatedReportsWhy)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("Quorvel")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const Result<void> written
        = StateFile::write(dir.filePath(QStringLiteral("Quorvel/state.json")), "{}");
    ASSERT_FALSE(written.ok());
    EXPECT_FALSE(written.failure().reason.isEmpty());
}

TEST(StateFile, ReadTellsMissingFromUnreadable)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.json"));
    StateFile::Unread unread;
    const Result<StateFile::ReadFile> none = StateFile::read(file, &unread);
    EXPECT_FALSE(none.ok());
    EXPECT_TRUE(unread.missing);
    ASSERT_TRUE(StateFile::write(file, "bytes").ok());
    const Result<StateFile::ReadFile> read = StateFile::read(file, &unread);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->bytes, QByteArray("bytes"));
    EXPECT_EQ(read->stamp, FileStamp::of(file));
    EXPECT_TRUE(read->held.isOpen());
    EXPECT_FALSE(unread.missing);
    // A folder in the document's place cannot be read as a file.
    const QString folder = dir.filePath(QStringLiteral("folder.json"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const Result<StateFile::ReadFile> refused = StateFile::read(folder, &unread);
    ASSERT_FALSE(refused.ok());
    EXPECT_FALSE(refused.failure().reason.isEmpty());
    EXPECT_FALSE(unread.missing);
}

TEST(StateFile, MoveAsideNeverOverwritesAnEarlierCopy)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.json"));
    const Instant now { 787363200.0 }; // 2025-12-14 00:00:00 UTC
    const QString expected = file + QStringLiteral(".unreadable-20251214T000000Z");

    ASSERT_TRUE(StateFile::write(file, "first").ok());
    EXPECT_EQ(madeOrWhy(StateFile::moveAside(file, now)), expected);
    ASSERT_TRUE(StateFile::write(file, "second").ok());
    EXPECT_EQ(madeOrWhy(StateFile::moveAside(file, now)), expected + QStringLiteral("-2"));

    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(contents(expected), QByteArray("first"));
    EXPECT_EQ(contents(expected + QStringLiteral("-2")), QByteArray("second"));
    // Nothing left to move: the failure names the file and says why.
    const Result<QString> gone = StateFile::moveAside(file, now);
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.failure().kind, Failure::Kind::FileSystem);
    EXPECT_EQ(gone.failure().reason,
        QStringLiteral("“%1” couldn’t be moved to “%2”: it is no longer there.")
            .arg(file, expected + QStringLiteral("-3")));
}

// A copy is made once per tag: the first one stays the original, whatever the document
// becomes after it.
TEST(StateFile, CopyAsideKeepsTheOriginalInPlaceAndMakesOneCopyPerTag)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.json"));
    const QString copy = file + QStringLiteral(".original-0123abcd");

    ASSERT_TRUE(StateFile::write(file, "first").ok());
    EXPECT_EQ(madeOrWhy(StateFile::copyAside(file, QStringLiteral("0123abcd"))), copy);
    ASSERT_TRUE(StateFile::write(file, "second").ok());
    EXPECT_EQ(madeOrWhy(StateFile::copyAside(file, QStringLiteral("0123abcd"))), copy);
    EXPECT_EQ(madeOrWhy(StateFile::copyAside(file, QStringLiteral("4567ef01"))),
        file + QStringLiteral(".original-4567ef01"));

    EXPECT_EQ(contents(file), QByteArray("second"));
    EXPECT_EQ(contents(copy), QByteArray("first"));
    EXPECT_EQ(contents(file + QStringLiteral(".original-4567ef01")), QByteArray("second"));
    // The user's data: for the owner only, as the document itself.
    EXPECT_FALSE(QFileInfo(copy).permissions()
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther));
    // No original to copy: the failure names both files and gives the system's reason.
    const QString missing = dir.filePath(QStringLiteral("missing.json"));
    const Result<QString> none = StateFile::copyAside(missing, QStringLiteral("0123abcd"));
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.failure().kind, Failure::Kind::FileSystem);
    EXPECT_EQ(none.failure().reason,
        QStringLiteral("“%1” couldn’t be copied to “%2”: no such file or directory.")
            .arg(missing, missing + QStringLiteral(".original-0123abcd")));
}

// Every copy of the user's data, and the document itself once rewritten, is for its owner
// only, whatever mode another program or the umask left on the file it came from.
TEST(StateFile, EveryCopyAndTheRewrittenDocumentAreOwnerOnlyWhateverTheSourcesMode)
{
    const Instant now { 787363200.0 };
    for (const mode_t mask : { mode_t(002), mode_t(022) }) {
        SCOPED_TRACE(mask);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("state.json"));
        const mode_t old = ::umask(mask);
        const auto placeOpenFile = [&] {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write("{\"a\":1}");
            out.close();
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666 & ~mask), 0);
        };
        placeOpenFile();
        const Result<QString> original = StateFile::copyAside(file, QStringLiteral("tag"));
        const Result<QString> unreadable = StateFile::moveAside(file, now);
        placeOpenFile();
        const Result<QString> outside = StateFile::keepAside(file, "{\"b\":2}", now);
        const Result<void> rewritten = StateFile::write(file, "{\"c\":3}");
        ::umask(old);

        ASSERT_TRUE(original.ok() && unreadable.ok() && outside.ok() && rewritten.ok());
        EXPECT_EQ(modeOf(*original), 0600u);
        EXPECT_EQ(modeOf(*unreadable), 0600u);
        EXPECT_EQ(contents(*unreadable), QByteArray("{\"a\":1}"));
        EXPECT_EQ(modeOf(outside.value()), 0600u);
        EXPECT_EQ(modeOf(file), 0600u);
    }
}

// What is not a regular file is looked at without waiting, never read, and left as it
// was: a named pipe with no writer would otherwise hold the reading thread for good.
TEST(StateFile, ANonFileInTheDocumentsPlaceIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder.json"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = dir.filePath(QStringLiteral("pipe.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString socketPath = dir.filePath(QStringLiteral("socket.json"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(native.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    const QString device = QStringLiteral("/dev/null");

    struct Case {
        QString path;
        HeldFile::Refused refused;
        mode_t type;
    };
    for (const Case &c : { Case { folder, HeldFile::Refused::folder, S_IFDIR },
             Case { pipe, HeldFile::Refused::other, S_IFIFO },
             Case { socketPath, HeldFile::Refused::other, S_IFSOCK },
             Case { device, HeldFile::Refused::other, S_IFCHR } }) {
        SCOPED_TRACE(c.path.toStdString());
        StateFile::Unread unread;
        const Result<StateFile::ReadFile> read = StateFile::read(c.path, &unread);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(unread.refused, c.refused);
        EXPECT_FALSE(unread.missing);
        EXPECT_FALSE(unread.denied);
        struct stat after {
        };
        ASSERT_EQ(::stat(QFile::encodeName(c.path).constData(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, c.type);
    }
    ::close(listening);

    // A file longer than any document is not read either; the limit is told.
    const QString huge = dir.filePath(QStringLiteral("huge.json"));
    {
        QFile out(huge);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.resize(HeldFile::kLongest + 1)); // sparse: costs no disk
    }
    StateFile::Unread unread;
    const Result<StateFile::ReadFile> read = StateFile::read(huge, &unread);
    ASSERT_FALSE(read.ok());
    EXPECT_FALSE(read.failure().reason.isEmpty());
    EXPECT_TRUE(unread.tooLarge);
    EXPECT_EQ(unread.refused, HeldFile::Refused::none);
}
