// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/durable_file.h"
#include "platform/file_stamp.h"

namespace
{

// Gives empty bytes both for an unreadable file and for an empty one, so the tests compare against
// non-empty text.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Options whose folder sync is `sync`.
DurableFile::Options syncingWith(DurableFile::FolderSync sync)
{
    // All other options keep their defaults.
    DurableFile::Options options;
    options.folderSync = std::move(sync);
    return options;
}

// Runs the write probe on `target` under strace, tracing `calls` into `trace`; false with
// `skip` set where strace is missing or may not trace here.
bool probeUnderStrace(const QString &target, const QString &trace, const QStringList &options,
    const QStringList &probeArguments, QString &skip)
{
    // Skips rather than fails when strace is not on the path.
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        skip = QStringLiteral("strace is not installed (tools/setup.sh installs it)");
        return false;
    }
    QProcess run;
    // The leak checker of a sanitizer build cannot run under ptrace.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Adds to any sanitizer options already set instead of replacing them.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    run.setProcessEnvironment(environment);
    // -f follows child processes and -qq keeps strace quiet. The caller's options choose which
    // calls are traced, -o writes the trace to a file, and then the build's probe program runs on
    // the target with the probe arguments.
    run.start(strace,
        QStringList { QStringLiteral("-f"), QStringLiteral("-qq") } + options
            + QStringList { QStringLiteral("-o"), trace, QStringLiteral(KELVO_DURABLE_WRITE_PROBE),
                target }
            + probeArguments);
    // Waits up to 60 seconds. A timeout fails the test, but the exit-code check below still runs.
    EXPECT_TRUE(run.waitForFinished(60000));
    const QByteArray errors = run.readAllStandardError();
    // A refusal to attach shows on strace's standard error and is treated as a skip, not a
    // failure.
    if (errors.contains("PTRACE") || errors.contains("Operation not permitted")) {
        skip = QStringLiteral("strace may not trace here: ") + QString::fromLocal8Bit(errors);
        return false;
    }
    EXPECT_EQ(run.exitCode(), 0) << errors.toStdString();
    return run.exitCode() == 0;
}

} // namespace

TEST(DurableFile, TheFolderIsSyncedOnceTheNewFileHasReplacedTheOld)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.json"));
    ASSERT_TRUE(DurableFile::write(file, "old").ok());

    // The sync replacement records each folder it is asked to sync and what the file holds at that
    // moment.
    QStringList synced;
    QByteArray seenAtSync;
    const auto probe = syncingWith([&](const QString &folder) -> Result<void> {
        synced.append(folder);
        seenAtSync = contents(file);
        return {};
    });
    EXPECT_TRUE(DurableFile::write(file, "new", probe).ok());
    // Exactly one sync, of the folder that holds the file.
    EXPECT_EQ(synced, QStringList { QFileInfo(file).absolutePath() });
    EXPECT_EQ(seenAtSync, QByteArray("new")); // the rename came first
}

// Contents made while they are written: all pieces land, in order; a producer that
// gives up part-way leaves the old file as it was.
TEST(DurableFile, AProducedFileIsWholeOrNotWrittenAtAll)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.json"));
    ASSERT_TRUE(DurableFile::write(file, "old").ok());
    // The sink's answer is checked for truth, so it reports whether a piece was taken.
    const QByteArray piece(300000, 'p');

    EXPECT_TRUE(DurableFile::write(file, [&](const DurableFile::Sink &sink) -> Result<void> {
        EXPECT_TRUE(sink(piece));
        EXPECT_TRUE(sink("end"));
        return {};
    }).ok());
    // The pieces are joined in the order they were given.
    EXPECT_EQ(contents(file), piece + "end");

    const Failure unwritable = Failure::fileSystem(QStringLiteral("A value could not be written."));
    // The producer's own failure comes back unchanged as the result of the write, even after it
    // had handed over 200000 bytes.
    EXPECT_EQ(DurableFile::write(file,
                  [&](const DurableFile::Sink &sink) -> Result<void> {
                      sink(QByteArray(200000, 'x'));
                      return unwritable;
                  }),
        Result<void>(unwritable));
    // The file still holds what the first produced write put there.
    EXPECT_EQ(contents(file), piece + "end");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("state.json") })
        << "no temporary file left behind";
}

TEST(DurableFile, AFailedFolderSyncFailsTheWrite)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.json"));
    const Failure gone = Failure::fileSystem(QStringLiteral("Disk gone."));
    const auto failing = syncingWith([&gone](const QString &) -> Result<void> { return gone; });
    // The failure of the sync is returned unchanged as the result of the write.
    EXPECT_EQ(DurableFile::write(file, "bytes", failing), Result<void>(gone));
}

TEST(DurableFile, TheRealFolderSyncReportsAFolderItCannotOpen)
{
    QTemporaryDir dir;
    // An existing folder syncs. A missing one fails, and its reason names the path.
    EXPECT_TRUE(DurableFile::syncFolder(dir.path()).ok());
    const Result<void> synced = DurableFile::syncFolder(dir.filePath(QStringLiteral("missing")));
    ASSERT_FALSE(synced.ok());
    EXPECT_TRUE(synced.failure().reason.contains(QStringLiteral("missing")))
        << synced.failure().reason.toStdString();
}

TEST(DurableFile, OptionsGuardAnExistingFileAndSetPermissions)
{
    QTemporaryDir dir;
    // Two folder levels that do not exist yet, so the write must create them.
    const QString file = dir.filePath(QStringLiteral("new/folder/entry.desktop"));
    DurableFile::Options options;
    options.mustNotExist = true;
    // Owner read and write plus group read, which is mode 0640.
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    // Owner read, write and execute, which is mode 0700.
    options.newFolderPermissions
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    ASSERT_TRUE(DurableFile::write(file, "first", options).ok());
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    // The mask keeps only the nine permission bits and drops the file type.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Checks the nearest folder, new/folder, which the write created.
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // mustNotExist makes the second write fail and leaves the first contents in place.
    EXPECT_FALSE(DurableFile::write(file, "second", options).ok());
    EXPECT_EQ(contents(file), QByteArray("first"));
}

// The order on a real file system, as the kernel sees it: the file's data is synced
// before the rename that puts it in place, and the folder is synced after the rename.
// The stamp handed back is the one the file in place has: a later look at the path finds
// the same file until someone else writes it.
TEST(DurableFile, TheWrittenStampIsTheFileInPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.json"));
    // A five-byte file and a 3 MiB one (3 << 20 = 3145728 bytes).
    for (const QByteArray &bytes : { QByteArray("first"), QByteArray(3 << 20, 'x') }) {
        FileStamp written;
        DurableFile::Options options;
        // written receives the stamp of the file that was put in place.
        options.written = &written;
        ASSERT_TRUE(DurableFile::write(path, bytes, options).ok());
        EXPECT_EQ(FileStamp::of(path), written);
        EXPECT_EQ(written.size, bytes.size());
    }
    const std::optional<FileStamp> before = FileStamp::of(path);
    QFile again(path);
    // A rewrite done without DurableFile must give a different stamp. Here the size alone drops
    // from 3145728 bytes to 5.
    ASSERT_TRUE(again.open(QIODevice::WriteOnly | QIODevice::Truncate));
    again.write("first");
    again.close();
    EXPECT_NE(FileStamp::of(path), before);
}

TEST(DurableFile, UnderStraceTheDataIsSyncedBeforeTheRenameAndTheFolderAfterIt)
{
    QTemporaryDir dir;
    // Canonical, so it matches the resolved paths that strace prints for descriptors.
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString target = folder + QStringLiteral("/state.json");
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    ASSERT_TRUE(DurableFile::write(target, "old").ok());
    QString skip;
    // -y prints each descriptor's path in angle brackets, which is how a sync of the file is told
    // apart from a sync of the folder. The probe writes 100000 bytes.
    const bool ran = probeUnderStrace(target, trace,
        { QStringLiteral("-y"), QStringLiteral("-e"),
            QStringLiteral("trace=fdatasync,fsync,rename,renameat,renameat2,linkat") },
        { QStringLiteral("100000") }, skip);
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
    ASSERT_TRUE(ran);
    EXPECT_EQ(contents(target).size(), 100000);

    const QStringList lines = QString::fromUtf8(contents(trace)).split(QLatin1Char('\n'));
    // A descriptor of the folder itself prints as its path in angle brackets followed by the
    // closing parenthesis of the call.
    const QString folderFd = QLatin1Char('<') + folder + QStringLiteral(">)");
    qsizetype fileSync = -1, rename = -1, folderSync = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // Only calls that returned 0 count.
        if (!line.contains(QStringLiteral(") = 0")))
            continue;
        const bool sync = line.contains(QStringLiteral("fsync("))
            || line.contains(QStringLiteral("fdatasync("));
        // The temporary file's name is not known, so the first sync of any path under the folder
        // is taken as the file's data sync.
        if (sync && !line.contains(folderFd)
            && line.contains(QLatin1Char('<') + folder + QLatin1Char('/')) && fileSync < 0)
            fileSync = i;
        else if (line.contains(QStringLiteral("rename"))
            && line.contains(QLatin1Char('"') + target + QStringLiteral("\")")) && rename < 0)
            rename = i;
        else if (sync && line.contains(folderFd) && rename >= 0 && folderSync < 0)
            folderSync = i;
    }
    // The whole trace goes into every failure message below.
    const std::string seen = lines.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(fileSync, 0) << seen;
    ASSERT_GE(rename, 0) << seen;
    ASSERT_GE(folderSync, 0) << seen;
    EXPECT_LT(fileSync, rename) << seen;
    EXPECT_LT(rename, folderSync) << seen;
}

// A save that keeps what it displaces exchanges its new file in from the hidden name that
// file is kept under, so what the exchange pushes out is never, even for an instant,
// under a temporary name that a start after a kill would not look at.
TEST(DurableFile, UnderStraceTheDisplacedFileHasItsKeptNameFromTheExchangeOn)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString target = folder + QStringLiteral("/state.json");
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    ASSERT_TRUE(DurableFile::write(target, "old").ok());
    QString skip;
    // Traces renames and removals. The probe writes 1000 bytes, and its kept argument asks it to
    // keep the file it displaces.
    const bool ran = probeUnderStrace(target, trace,
        { QStringLiteral("-e"), QStringLiteral("trace=rename,renameat,renameat2,unlink,unlinkat") },
        { QStringLiteral("1000"), QStringLiteral("kept") }, skip);
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
    ASSERT_TRUE(ran);
    EXPECT_EQ(contents(target).size(), 1000);

    const QString seen = QString::fromUtf8(contents(trace));
    const QStringList lines = seen.split(QLatin1Char('\n'));
    // The kept prefix is matched against the quoted paths in the trace.
    const QString kept = DurableFile::keptDisplacedPrefix(target);
    qsizetype exchanges = 0;
    for (const QString &line : lines) {
        // Counts only successful exchanges, and each one must name a path starting with the kept
        // prefix.
        if (!line.contains(QStringLiteral("RENAME_EXCHANGE"))
            || !line.endsWith(QStringLiteral("= 0")))
            continue;
        ++exchanges;
        EXPECT_TRUE(line.contains(QLatin1Char('"') + kept)) << qPrintable(line);
    }
    // Exactly one exchange took place.
    ASSERT_EQ(exchanges, 1) << qPrintable(seen);
    // Nothing renames or removes the kept name after the exchange.
    const qsizetype exchanged
        = lines.indexOf(QRegularExpression(QStringLiteral(".*RENAME_EXCHANGE.*= 0$")));
    // The assertion above ensures a match, so the scan starts just after the exchange's own line.
    for (qsizetype i = exchanged + 1; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].contains(kept)) << qPrintable(lines[i]);
    // The hidden flag is needed because the name starts with a dot. Exactly one such file must
    // remain, holding the old contents.
    const QStringList left = QDir(folder).entryList(
        { QStringLiteral(".state.json.displaced-*") }, QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(contents(QDir(folder).filePath(left.first())), "old");
}
