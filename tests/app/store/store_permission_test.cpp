// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/document/document_texts.h"
#include "platform/file_stamp.h"
#include "store_fixture.h"

namespace
{

// Root reads any file whatever its mode. Run as root, the test runs itself again as
// "nobody", for whom the modes hold; false when that cannot be done.
bool ranAsAnotherUser(QString *why)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const passwd *nobody = ::getpwnam("nobody");
    if (setpriv.isEmpty() || !nobody) {
        *why = QStringLiteral("Run as root, which file modes do not hold, and without setpriv "
                              "or a \"nobody\" user to run as instead.");
        return false;
    }
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(setpriv,
        { QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
            QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"),
            QCoreApplication::applicationFilePath(),
            QStringLiteral("--gtest_filter=%1.%2")
                .arg(
                    QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name())) });
    if (!child.waitForFinished(120000)) {
        *why = QStringLiteral("The run as \"nobody\" did not finish.");
        return false;
    }
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return true;
}

} // namespace

// A document its user may not read is theirs all the same: it is neither treated as a
// first run, nor moved, nor written over, until it can be read; then the change made
// meanwhile goes on top of it.
TEST_F(StoreTest, ADocumentThatMayNotBeReadIsLeftAsItIsUntilItCanBe)
{
    if (::geteuid() == 0) {
        QString why;
        if (!ranAsAnotherUser(&why))
            GTEST_SKIP() << why.toStdString();
        return;
    }
    SavedState document = readyDocument(0);
    Reminder water;
    water.title = QStringLiteral("Drink water");
    water.minutes = 30;
    water.nextFire = m_clock->now() + 600;
    document.reminders.append(water);
    writeDocument(document);
    const QString folder = QFileInfo(m_file).absolutePath();
    ASSERT_TRUE(QFile::setPermissions(m_file, {}));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const std::optional<FileStamp> before = FileStamp::of(m_file);
    ASSERT_TRUE(before);
    const auto entries = [&] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList entriesBefore = entries();

    Store &store = makeStore();
    EXPECT_EQ(store.error(), DocumentTexts::loadDeniedText(m_file));
    EXPECT_EQ(store.data().onboardingComplete, true);
    EXPECT_TRUE(store.data().reminders.isEmpty());
    EXPECT_TRUE(store.saveFailed());

    store.startFocus(25);
    EXPECT_EQ(store.error(),
        DocumentTexts::saveFailureText(m_file, DocumentFile::readDeniedFailure(m_file)));
    for (int tick = 0; tick < 20; ++tick)
        store.tick();
    // A folder that becomes writable changes nothing: what cannot be read is not replaced.
    ASSERT_TRUE(
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (int tick = 0; tick < 70; ++tick)
        store.tick();
    EXPECT_EQ(FileStamp::of(m_file), before);
    EXPECT_EQ(entries(), entriesBefore);
    EXPECT_EQ(store.error(),
        DocumentTexts::saveFailureText(m_file, DocumentFile::readDeniedFailure(m_file)));

    // Readable again: a later try takes it up with the change made meanwhile on top.
    ASSERT_TRUE(QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner));
    for (int tick = 0; tick < 61 && store.saveFailed(); ++tick)
        store.tick();
    EXPECT_FALSE(store.saveFailed());
    EXPECT_FALSE(store.error());
    ASSERT_TRUE(onDisk());
    ASSERT_EQ(onDisk()->reminders.size(), 1);
    EXPECT_EQ(onDisk()->reminders.first().title, QStringLiteral("Drink water"));
    EXPECT_TRUE(onDisk()->focusEnd);
    ASSERT_EQ(store.data().reminders.size(), 1);
    // The file that save displaced keeps a hidden name while the store runs, as a program may
    // still write into it; a quit lets it go, as nothing was.
    m_store.reset();
    EXPECT_EQ(entries(), entriesBefore);
}

TEST_F(StoreTest, AMissingLockIsReportedAsSuchUnlessTheDocumentSpeaksAlready)
{
    const QString lock = QStringLiteral("The lock file “/data/kelvo.lock” couldn’t be created.");
    Store &store = makeStore();
    store.reportLockFailure(lock);
    EXPECT_EQ(store.error(), QStringLiteral("Kelvo runs without its lock: ") + lock);

    const QString earlier = DocumentTexts::loadDeniedText(m_file);
    store.setError(earlier);
    store.reportLockFailure(lock);
    EXPECT_EQ(store.error(), earlier);
}

// A folder, a named pipe or a socket in the document's place is refused unread at start
// and left as it is: the banner says what it is, nothing is saved over it, the reminder
// engine rests, and the run goes on.
TEST_F(StoreTest, ANonFileInTheDocumentsPlaceIsLeftAsItIsAndSaid)
{
    enum class Kind { folder, pipe, tooLarge };
    for (const Kind kind : { Kind::folder, Kind::pipe, Kind::tooLarge }) {
        SCOPED_TRACE(int(kind));
        QDir(m_file).removeRecursively();
        QFile::remove(m_file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(m_file).absolutePath()));
        switch (kind) {
        case Kind::folder:
            ASSERT_TRUE(QDir().mkpath(m_file));
            break;
        case Kind::pipe:
            ASSERT_EQ(::mkfifo(QFile::encodeName(m_file).constData(), 0600), 0);
            break;
        case Kind::tooLarge: {
            QFile out(m_file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_TRUE(out.resize(HeldFile::kLongest + 1)); // sparse
            break;
        }
        }
        const std::optional<FileStamp> before = FileStamp::of(m_file);
        Store &store = makeStore(std::make_shared<StatePreload>(m_file));
        const QString said = kind == Kind::folder
            ? QStringLiteral("“%1” is a folder, not a file").arg(m_file)
            : kind == Kind::pipe
            ? QStringLiteral("“%1” is not a regular file").arg(m_file)
            : QStringLiteral("“%1” is larger than 1 GB, far more than any Kelvo file holds")
                  .arg(m_file);
        EXPECT_EQ(store.error(),
            said
                + QStringLiteral(": Kelvo leaves it as it is and runs without saving until it "
                                 "is your data file again."));
        EXPECT_TRUE(store.saveFailed());
        store.startFocus(25);
        for (int tick = 0; tick < 5; ++tick)
            store.tick();
        EXPECT_EQ(FileStamp::of(m_file), before);
        EXPECT_EQ(QDir(QFileInfo(m_file).absolutePath())
                      .entryList({ QStringLiteral("state.json*") }, QDir::AllEntries | QDir::System)
                      .size(),
            1);
        m_store.reset();
    }
}
