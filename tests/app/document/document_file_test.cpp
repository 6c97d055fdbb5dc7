// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "app/document/document_file.h"
#include "app/document/state_file.h"
#include "caught_mid_write.h"
#include "model/time/calendar.h"
#include "rename_over.h"

namespace
{

const Instant kNow { 787363200.0 }; // 2025-12-14 00:00:00 UTC

QByteArray bytesAt(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Reminder titled(const QString &title)
{
    Reminder made;
    made.title = title;
    made.message = title;
    made.minutes = 30;
    made.nextFire = kNow + 600;
    return made;
}

// The titles of `document`'s reminders, sorted, as one line a failure shows.
std::string titlesOf(const SavedState &document)
{
    QStringList titles;
    for (const Reminder &reminder : document.reminders)
        titles.append(reminder.title);
    titles.sort();
    return titles.join(QStringLiteral(", ")).toStdString();
}

class DocumentFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = QDir(m_dir.path()).filePath(QStringLiteral("state.json"));
        m_base = SavedState::fresh(kNow, m_calendar);
        m_base.onboardingComplete = true;
        m_base.reminders = { titled(QStringLiteral("Drink water")) };
    }

    const SavedState &base() const { return m_base; }

    DocumentFile::Seams seams(bool withoutExchange = false)
    {
        DocumentFile::Seams made;
        made.beforeReplace = [this] {
            if (const auto act = std::exchange(m_beforeReplace, nullptr))
                act();
        };
        made.folderSync = [this](const QString &folder) -> Result<void> {
            m_synced.append(folder);
            return {};
        };
        made.withoutExchange = withoutExchange;
        made.steadyNow = [this] { return m_steady; };
        return made;
    }

    // An empty folder (hidden names too), then the base document saved there.
    void savedBaseAlone(bool withoutExchange)
    {
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(QDir(m_dir.path()).filePath(name));
        DocumentFile file(m_path, seams(withoutExchange));
        file.load(nullptr, kNow);
        file.standIn(base());
        ASSERT_TRUE(file.save(base(), kNow).written.ok());
    }

    QStringList keptAside() const
    {
        return QDir(m_dir.path())
            .entryList({ QStringLiteral("state.json.outside-*") }, QDir::Files);
    }

    QTemporaryDir m_dir;
    QString m_path;
    Calendar m_calendar = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    // What the files' watch counts quiet by: stepped, never waited for.
    std::chrono::steady_clock::time_point m_steady;
    // Run once, as the next file goes into place.
    std::function<void()> m_beforeReplace;
    QStringList m_synced;
    SavedState m_base;
};

} // namespace

// Another program's write that lands between the look before a save and its rename is
// not lost: what merges is merged and written, what does not is kept aside whole. On a
// file system that cannot exchange two files the file there just before the rename is
// looked at instead.
TEST_F(DocumentFileTest, AWriteLandingDuringASaveIsMergedOrKeptAside)
{
    enum class Outside { addsAReminder, changesTheSameThing, notADocument };
    struct Case {
        const char *name;
        Outside outside;
        std::optional<DocumentFile::OutsideChange> kept;
    };
    const Case cases[] = {
        { "a change of its own", Outside::addsAReminder, std::nullopt },
        { "the same value changed", Outside::changesTheSameThing,
            DocumentFile::OutsideChange::conflicting },
        { "not a document", Outside::notADocument, DocumentFile::OutsideChange::unreadable },
    };
    for (const bool withoutExchange : { false, true }) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withoutExchange ? ", renamed" : ", exchanged"));
            for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
                QFile::remove(QDir(m_dir.path()).filePath(name));
            DocumentFile file(m_path, seams(withoutExchange));
            ASSERT_EQ(file.load(nullptr, kNow).found, DocumentFile::Found::missing);
            file.standIn(base());
            ASSERT_TRUE(file.save(base(), kNow).written.ok());

            SavedState theirs = base();
            QByteArray outside;
            switch (c.outside) {
            case Outside::addsAReminder:
                theirs.reminders.append(titled(QStringLiteral("Stretch")));
                outside = *theirs.encode();
                break;
            case Outside::changesTheSameThing:
                theirs.preferences.soundVolume = 0.2;
                outside = *theirs.encode();
                break;
            case Outside::notADocument:
                outside = "{\"reminders\": [tru";
                break;
            }
            m_beforeReplace = [&] { renameOver(m_path, outside); };
            SavedState ours = base();
            ours.preferences.soundVolume = 0.8;
            ours.focusEnd = kNow + 1500;
            const DocumentFile::Saved saved = file.save(ours, kNow);
            EXPECT_FALSE(m_beforeReplace) << "the outside write happened";

            EXPECT_TRUE(saved.written.ok());
            const Result<SavedState> onDisk = SavedState::decode(bytesAt(m_path));
            ASSERT_TRUE(onDisk.ok());
            EXPECT_EQ(onDisk->focusEnd, ours.focusEnd);
            EXPECT_EQ(onDisk->preferences.soundVolume, 0.8); // Kelvo's own where both changed
            if (c.outside == Outside::addsAReminder) {
                ASSERT_EQ(onDisk->reminders.size(), 2);
                EXPECT_EQ(onDisk->reminders.at(1).title, QStringLiteral("Stretch"));
                ASSERT_TRUE(saved.merged);
                EXPECT_EQ(saved.merged->reminders.size(), 2);
            }
            ASSERT_EQ(saved.keptAside.has_value(), c.kept.has_value());
            if (c.kept) {
                EXPECT_EQ(saved.keptAside->change, *c.kept);
                ASSERT_EQ(keptAside().size(), 1);
                EXPECT_EQ(saved.keptAside->path, QDir(m_dir.path()).filePath(keptAside().first()));
                EXPECT_EQ(bytesAt(saved.keptAside->path), outside);
            } else {
                EXPECT_TRUE(keptAside().isEmpty());
            }
            EXPECT_EQ(QDir(m_dir.path()).entryList({ QStringLiteral("state.json.*") }).size(),
                keptAside().size())
                << "no temporary file left behind";

            // The file written last is Kelvo's own: the next save finds nothing to take in.
            ours.focusEnd.reset();
            const DocumentFile::Saved next = file.save(ours, kNow);
            EXPECT_TRUE(next.written.ok());
            EXPECT_FALSE(next.merged);
            EXPECT_FALSE(next.keptAside);
        }
    }
}

// A folder or a pipe in the document's place is never read, moved or written over; the
// save says so until a file is back.
TEST_F(DocumentFileTest, ANonFileInPlaceBlocksEverySaveAndStaysAsItIs)
{
    for (const bool folder : { true, false }) {
        SCOPED_TRACE(folder ? "a folder" : "a named pipe");
        if (folder)
            ASSERT_TRUE(QDir().mkpath(m_path));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
        DocumentFile file(m_path, seams());
        const DocumentFile::Loaded loaded = file.load(nullptr, kNow);
        EXPECT_EQ(loaded.found, DocumentFile::Found::blocked);
        const DocumentFile::Blocked blocked
            = folder ? DocumentFile::Blocked::folder : DocumentFile::Blocked::notAFile;
        EXPECT_EQ(loaded.blocked, blocked);
        file.standIn(base());
        const DocumentFile::Saved saved = file.save(base(), kNow);
        EXPECT_EQ(saved.written,
            Result<void>(Failure::fileSystem(DocumentFile::blockedFailure(m_path, blocked))));
        EXPECT_EQ(file.blocked(), blocked);
        struct stat after {
        };
        ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, folder ? mode_t(S_IFDIR) : mode_t(S_IFIFO));
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::System).size(), folder ? 0 : 1);

        // Gone: the next save writes the document.
        if (folder)
            ASSERT_TRUE(QDir(m_path).removeRecursively());
        else
            ASSERT_TRUE(QFile::remove(m_path));
        EXPECT_TRUE(file.save(base(), kNow).written.ok());
        EXPECT_EQ(file.blocked(), DocumentFile::Blocked::none);
        EXPECT_TRUE(SavedState::decode(bytesAt(m_path)).ok());
        ASSERT_TRUE(QFile::remove(m_path));
    }
}

// Through a link the file it names is replaced, in its own folder, and that folder is
// the one synced; the link stays a link.
TEST_F(DocumentFileTest, ALinkedDocumentIsReplacedAndSyncedInTheTargetsFolder)
{
    const QString elsewhere = QDir(m_dir.path()).filePath(QStringLiteral("synced/real.json"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
    ASSERT_TRUE(QFile::link(elsewhere, m_path));
    DocumentFile file(m_path, seams());
    file.load(nullptr, kNow);
    file.standIn(base());
    ASSERT_TRUE(file.save(base(), kNow).written.ok());
    EXPECT_TRUE(QFileInfo(m_path).isSymLink());
    EXPECT_TRUE(SavedState::decode(bytesAt(elsewhere)).ok());
    EXPECT_EQ(m_synced, QStringList { QFileInfo(elsewhere).absolutePath() });
}

// The pause between the tries of a failed write doubles from one tick up to a minute.
TEST(DocumentFileBackOff, ThePauseDoublesUpToAMinuteAndASuccessEndsIt)
{
    DocumentFile::BackOff backOff;
    EXPECT_FALSE(backOff.due());
    EXPECT_TRUE(backOff.failed());
    QList<int> tries;
    for (int tick = 1; tick <= 200; ++tick) {
        if (backOff.due()) {
            tries.append(tick);
            EXPECT_FALSE(backOff.failed()) << "a retry's failure starts nothing new";
        }
    }
    EXPECT_EQ(tries, (QList<int> { 1, 3, 7, 15, 31, 63, 123, 183 }));
    backOff.succeeded();
    EXPECT_FALSE(backOff.pending());
    EXPECT_TRUE(backOff.failed());
}

// Another program writing at any moment of a run of saves (each write lands anywhere in
// one, and the next comes once a whole save followed it): every write is either taken
// into a document Kelvo wrote or kept aside.
TEST_F(DocumentFileTest, OutsideWritesAtAnyMomentAreNeverLost)
{
    constexpr int kWrites = 30;
    DocumentFile file(m_path, seams());
    file.load(nullptr, kNow);
    file.standIn(base());
    ASSERT_TRUE(file.save(base(), kNow).written.ok());

    std::atomic<int> saves { 0 };
    std::atomic<bool> done { false };
    std::thread outside([&] {
        std::mt19937 random(7);
        for (int i = 0; i < kWrites; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 400));
            SavedState theirs = base();
            theirs.reminders.append(titled(QStringLiteral("outside-%1").arg(i)));
            renameOver(m_path, *theirs.encode());
            // Not over its own write: a whole save starts after this one landed.
            const int landed = saves;
            while (saves < landed + 2)
                std::this_thread::yield();
        }
        done = true;
    });
    QSet<QString> taken;
    SavedState ours = base();
    // One save more once the last write is done, to take it in.
    for (int round = 0;; ++round) {
        const bool last = done;
        ours.focusEnd = kNow + round;
        DocumentFile::Saved saved = file.save(ours, kNow);
        EXPECT_TRUE(saved.written.ok()); // the writer must not be left waiting
        if (saved.merged) {
            ours = *saved.merged;
            for (const Reminder &reminder : ours.reminders)
                taken.insert(reminder.title);
        }
        ++saves;
        if (last)
            break;
    }
    outside.join();
    for (const QString &name : keptAside()) {
        if (const auto kept = SavedState::decode(bytesAt(QDir(m_dir.path()).filePath(name)));
            kept.ok())
            for (const Reminder &reminder : kept->reminders)
                taken.insert(reminder.title);
    }
    for (int i = 0; i < kWrites; ++i)
        EXPECT_TRUE(taken.contains(QStringLiteral("outside-%1").arg(i))) << i;
}

// Another program's write in place that keeps the file's size, landing within the tick
// the file system stamps files by, leaves the stamp as Kelvo took it (its time put back
// here, as a coarse clock does): the next save still takes it in.
TEST_F(DocumentFileTest, ASameSizeWriteThatKeepsTheStampIsTakenIn)
{
    DocumentFile::Seams withinTheTick = seams();
    withinTheTick.tick = std::chrono::hours(1);
    DocumentFile file(m_path, withinTheTick);
    file.load(nullptr, kNow);
    file.standIn(base());
    SavedState ours = base();
    ASSERT_TRUE(file.save(ours, kNow).written.ok());
    const QByteArray before = bytesAt(m_path);
    const QByteArray theirs = QByteArray(before).replace("Drink water", "Drink Water");
    ASSERT_EQ(theirs.size(), before.size());
    struct stat was {
    };
    ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &was), 0);
    {
        QFile same(m_path);
        ASSERT_TRUE(same.open(QIODevice::ReadWrite));
        ASSERT_EQ(same.write(theirs), theirs.size());
        same.flush();
        const struct timespec times[2] = { was.st_atim, was.st_mtim };
        ASSERT_EQ(::futimens(same.handle(), times), 0);
    }
    ours.preferences.soundVolume = 0.4;
    const DocumentFile::Saved saved = file.save(ours, kNow);
    ASSERT_TRUE(saved.written.ok());
    EXPECT_FALSE(saved.keptAside);
    const Result<SavedState> onDisk = SavedState::decode(bytesAt(m_path));
    ASSERT_TRUE(onDisk.ok());
    ASSERT_EQ(onDisk->reminders.size(), 1);
    EXPECT_EQ(onDisk->reminders.first().title, QStringLiteral("Drink Water"));
    EXPECT_EQ(onDisk->preferences.soundVolume, 0.4);
}

// A copy is kept only when it holds something the document does not, and the copies
// that only repeat the document go first when there are too many: a program that removes
// a reminder Kelvo changed meanwhile leaves no copy, and a copy that is the only trace of
// another program's change outlives newer ones that repeat the document.
TEST_F(DocumentFileTest, CopiesAreKeptOnlyWithNewContentAndARealOneOutlivesDuplicates)
{
    DocumentFile file(m_path, seams());
    file.load(nullptr, kNow);
    file.standIn(base());
    SavedState ours = base();
    ASSERT_TRUE(file.save(ours, kNow).written.ok());
    SavedState theirs = base();
    theirs.reminders.clear();
    renameOver(m_path, *theirs.encode());
    ours.reminders.first().title = QStringLiteral("Drink more water");
    DocumentFile::Saved saved = file.save(ours, kNow);
    ASSERT_TRUE(saved.written.ok());
    EXPECT_FALSE(saved.keptAside);
    EXPECT_TRUE(keptAside().isEmpty());

    // The oldest copy holds a reminder found nowhere else; the rest repeat the document.
    const QDir folder(m_dir.path());
    SavedState only = ours;
    only.reminders.append(titled(QStringLiteral("Only in the oldest copy")));
    ASSERT_TRUE(StateFile::write(
        folder.filePath(QStringLiteral("state.json.outside-20251201T000000Z")), *only.encode())
                    .ok());
    for (int i = 1; i < StateFile::kKeptCopies; ++i) {
        ASSERT_TRUE(
            StateFile::write(folder.filePath(QStringLiteral("state.json.outside-20251202T0000%1Z")
                                                 .arg(i, 2, 10, QLatin1Char('0'))),
                *ours.encode())
                .ok());
    }
    SavedState volume = SavedState::decode(bytesAt(m_path)).value();
    volume.preferences.soundVolume = 0.2;
    renameOver(m_path, *volume.encode());
    ours.preferences.soundVolume = 0.7;
    saved = file.save(ours, kNow);
    ASSERT_TRUE(saved.written.ok());
    ASSERT_TRUE(saved.keptAside);
    EXPECT_EQ(saved.keptAside->copies, StateFile::kKeptCopies);
    EXPECT_TRUE(folder.exists(QStringLiteral("state.json.outside-20251201T000000Z")));
    EXPECT_EQ(keptAside().size(), StateFile::kKeptCopies);
}

// A program that keeps changing what Kelvo changed too leaves a copy per write; only the
// newest few are kept, and the save says how many.
TEST_F(DocumentFileTest, ABurstOfConflictingWritesKeepsOnlyTheNewestCopies)
{
    DocumentFile file(m_path, seams());
    file.load(nullptr, kNow);
    file.standIn(base());
    SavedState ours = base();
    ASSERT_TRUE(file.save(ours, kNow).written.ok());
    const int burst = int(StateFile::kKeptCopies) + 5;
    QByteArray newest;
    for (int i = 0; i < burst; ++i) {
        SavedState theirs = SavedState::decode(bytesAt(m_path)).value();
        theirs.preferences.soundVolume = 0.01 * (i + 1);
        newest = *theirs.encode();
        renameOver(m_path, newest);
        ours.preferences.soundVolume = 0.5 + 0.01 * (i + 1);
        const DocumentFile::Saved saved = file.save(ours, kNow);
        ASSERT_TRUE(saved.written.ok());
        ASSERT_TRUE(saved.keptAside);
        EXPECT_EQ(saved.keptAside->copies, std::min<qsizetype>(i + 1, StateFile::kKeptCopies));
        EXPECT_EQ(bytesAt(saved.keptAside->path), newest);
    }
    EXPECT_EQ(keptAside().size(), StateFile::kKeptCopies);
}

// Another program writing the file in place empties it first: caught between the two, the
// empty file is not kept aside, and what the program then writes into it, although Kelvo's
// save has replaced it meanwhile, is taken in by the next save.
TEST_F(DocumentFileTest, AFileCaughtBetweenTruncateAndWriteIsTakenInOnceWritten)
{
    for (const bool withoutExchange : { false, true }) {
        SCOPED_TRACE(withoutExchange ? "renamed" : "exchanged");
        QFile::remove(m_path);
        DocumentFile file(m_path, seams(withoutExchange));
        file.load(nullptr, kNow);
        file.standIn(base());
        SavedState ours = base();
        ASSERT_TRUE(file.save(ours, kNow).written.ok());

        SavedState theirs = SavedState::decode(bytesAt(m_path)).value();
        theirs.reminders.append(titled(QStringLiteral("Stretch")));
        QFile inPlace(m_path);
        ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ours.focusEnd = kNow + 1500;
        const DocumentFile::Saved caught = file.save(ours, kNow);
        EXPECT_TRUE(caught.written.ok());
        EXPECT_FALSE(caught.keptAside);
        inPlace.write(*theirs.encode());
        inPlace.close();

        ours.focusEnd.reset();
        const DocumentFile::Saved next = file.save(ours, kNow);
        EXPECT_TRUE(next.written.ok());
        EXPECT_FALSE(next.keptAside);
        const Result<SavedState> onDisk = SavedState::decode(bytesAt(m_path));
        ASSERT_TRUE(onDisk.ok());
        ASSERT_EQ(onDisk->reminders.size(), 2);
        EXPECT_EQ(onDisk->reminders.at(1).title, QStringLiteral("Stretch"));
        EXPECT_FALSE(onDisk->focusEnd);
        EXPECT_TRUE(keptAside().isEmpty());
    }
}

// Another program caught partway through writing the file in place, however the part
// written reads (a prefix, or holes where a FUSE mount has yet to write a piece): the save
// goes on without keeping it aside, and once the program finishes, into the file the save
// displaced, the next save takes its change in.
TEST_F(DocumentFileTest, AFileCaughtPartwayThroughAnInPlaceWriteIsTakenInOnceWhole)
{
    for (const MidWrite caught :
        { MidWrite::prefix, MidWrite::holeBeforeTail, MidWrite::holeOnly }) {
        for (const bool withoutExchange : { false, true }) {
            SCOPED_TRACE(nameOf(caught));
            SCOPED_TRACE(withoutExchange ? "renamed" : "exchanged");
            QFile::remove(m_path);
            DocumentFile file(m_path, seams(withoutExchange));
            file.load(nullptr, kNow);
            file.standIn(base());
            SavedState ours = base();
            ASSERT_TRUE(file.save(ours, kNow).written.ok());

            SavedState theirs = SavedState::decode(bytesAt(m_path)).value();
            theirs.reminders.append(titled(QStringLiteral("Stretch")));
            theirs.reminders.last().message = longNote();
            const QByteArray whole = *theirs.encode();
            QFile inPlace(m_path);
            ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
            inPlace.write(caughtMidWrite(whole, caught));
            ASSERT_TRUE(inPlace.flush());
            // The rest lands of the same size, within a tick of the file system's clock
            // here: dated earlier, the part written is told apart as at any later moment.
            ASSERT_TRUE(inPlace.setFileTime(
                QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime));
            ours.focusEnd = kNow + 1500;
            const DocumentFile::Saved during = file.save(ours, kNow);
            EXPECT_TRUE(during.written.ok());
            EXPECT_FALSE(during.keptAside);
            inPlace.seek(0);
            inPlace.write(whole);
            inPlace.close();

            ours.focusEnd.reset();
            const DocumentFile::Saved next = file.save(ours, kNow);
            EXPECT_TRUE(next.written.ok());
            EXPECT_FALSE(next.keptAside);
            const Result<SavedState> onDisk = SavedState::decode(bytesAt(m_path));
            ASSERT_TRUE(onDisk.ok());
            ASSERT_EQ(onDisk->reminders.size(), 2);
            EXPECT_EQ(onDisk->reminders.at(1).title, QStringLiteral("Stretch"));
            EXPECT_FALSE(onDisk->focusEnd);
            EXPECT_TRUE(keptAside().isEmpty());
        }
    }
}

// A read that hands out less than the size the file already shows (a FUSE mount does while
// a write into it ends: nothing yet, or the first pages) is read again rather than taken
// for what the file holds as of that stamp: once the write is over the stamp shows no
// change, and a file judged by that read would never be read again. The write lands in the
// document's place, or in the file a save displaced after the writer opened it.
TEST_F(DocumentFileTest, AReadShortOfTheSizeItsFileShowsIsReadAgain)
{
    enum class Into { place, displaced };
    struct Case {
        const char *name;
        Into into;
        bool nothingRead; // else the first pages
    };
    const Case cases[] = {
        { "in place, nothing read", Into::place, true },
        { "in place, the first pages read", Into::place, false },
        { "displaced, nothing read", Into::displaced, true },
        { "displaced, the first pages read", Into::displaced, false },
    };
    for (const Case &c : cases) {
        for (const bool withoutExchange : { false, true }) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(withoutExchange ? "renamed" : "exchanged");
            ASSERT_NO_FATAL_FAILURE(savedBaseAlone(withoutExchange));
            bool cutting = false;
            DocumentFile::Seams cut = seams(withoutExchange);
            cut.afterRead = [&](QByteArray &bytes) {
                constexpr qsizetype kPage = 4096;
                if (bytes.contains("Stretch") && std::exchange(cutting, false))
                    bytes.truncate(c.nothingRead ? 0 : bytes.size() / 2 / kPage * kPage);
            };
            DocumentFile file(m_path, cut);
            ASSERT_TRUE(file.load(nullptr, kNow).document);
            SavedState ours = base();

            SavedState theirs = base();
            theirs.reminders.append(titled(QStringLiteral("Stretch")));
            theirs.reminders.last().message = longNote();
            QFile writer(m_path);
            ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
            if (c.into == Into::displaced) {
                ours.focusEnd = kNow + 1500;
                ASSERT_TRUE(file.save(ours, kNow).written.ok());
            }
            ASSERT_TRUE(writer.resize(0));
            writer.write(*theirs.encode());
            writer.close();

            cutting = true;
            ours.focusEnd = kNow + 3000;
            const DocumentFile::Saved next = file.save(ours, kNow);
            EXPECT_FALSE(cutting) << "the read was cut short";
            EXPECT_TRUE(next.written.ok());
            EXPECT_FALSE(next.keptAside);
            const Result<SavedState> onDisk = SavedState::decode(bytesAt(m_path));
            ASSERT_TRUE(onDisk.ok());
            EXPECT_EQ(onDisk->reminders.size(), 2);
            EXPECT_EQ(onDisk->reminders.constLast().title, QStringLiteral("Stretch"));
            EXPECT_EQ(onDisk->focusEnd, kNow + 3000);
            EXPECT_TRUE(keptAside().isEmpty());
        }
    }
}

// A run that ends between the exchange that displaced another program's write and the
// write of the document that took it in (a crash, a kill) leaves that write under a hidden
// name of Kelvo's own, owner-only; the next start takes it in and writes it.
TEST_F(DocumentFileTest, AWriteDisplacedJustBeforeACrashIsTakenInAtTheNextStart)
{
    for (const bool withoutExchange : { false, true }) {
        SCOPED_TRACE(withoutExchange ? "renamed" : "exchanged");
        ASSERT_NO_FATAL_FAILURE(savedBaseAlone(withoutExchange));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SavedState theirs = base();
            theirs.reminders.append(titled(QStringLiteral("Stretch")));
            int replaced = 0;
            DocumentFile::Seams crashing = seams(withoutExchange);
            crashing.beforeReplace = [&] {
                if (++replaced == 1)
                    renameOver(m_path, *theirs.encode());
                else
                    ::_exit(0); // the merge's write is about to go into place
            };
            DocumentFile racing(m_path, std::move(crashing));
            racing.load(nullptr, kNow);
            SavedState ours = base();
            ours.focusEnd = kNow + 1500;
            (void)racing.save(ours, kNow);
            ::_exit(1); // the merge was never written
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the run ended between the exchange and the merge";
        const Result<SavedState> left = SavedState::decode(bytesAt(m_path));
        ASSERT_TRUE(left.ok());
        EXPECT_EQ(left->reminders.size(), 1) << "the merge was not written";
        const QStringList hidden = QDir(m_dir.path())
                                       .entryList({ QStringLiteral(".state.json.displaced-*") },
                                           QDir::Files | QDir::Hidden);
        ASSERT_FALSE(hidden.isEmpty());
        for (const QString &name : hidden) {
            struct stat info {
            };
            ASSERT_EQ(::stat(QFile::encodeName(QDir(m_dir.path()).filePath(name)), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u) << qPrintable(name);
        }

        DocumentFile next(m_path, seams(withoutExchange));
        const DocumentFile::Loaded loaded = next.load(nullptr, kNow);
        ASSERT_TRUE(loaded.document);
        const Result<SavedState> onDisk = SavedState::decode(bytesAt(m_path));
        ASSERT_TRUE(onDisk.ok());
        for (const SavedState &found : { *loaded.document, onDisk.value() }) {
            ASSERT_EQ(found.reminders.size(), 2);
            EXPECT_EQ(found.reminders.at(1).title, QStringLiteral("Stretch"));
        }
    }
}

// Another program that read the document while a save had its write displaced (the file
// in place then lacked that write) may put what it made from it over the merge the save
// wrote. Kelvo, still running, takes it in again; a run that ends at that moment (a kill,
// a quit) leaves the displaced file's name for the next start to take it in.
TEST_F(DocumentFileTest, AWriteOverTheMergeFromAnEarlierReadLosesNothingWhenTheRunEnds)
{
    for (const bool withoutExchange : { false, true }) {
        for (const bool killed : { true, false }) {
            SCOPED_TRACE(withoutExchange ? "renamed" : "exchanged");
            SCOPED_TRACE(killed ? "killed" : "quit");
            ASSERT_NO_FATAL_FAILURE(savedBaseAlone(withoutExchange));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                SavedState stretch = base();
                stretch.reminders.append(titled(QStringLiteral("Stretch")));
                SavedState walk = base();
                walk.reminders.append(titled(QStringLiteral("Walk")));
                DocumentFile::Seams racing = seams(withoutExchange);
                int replaced = 0;
                racing.beforeReplace = [&] {
                    if (++replaced == 1)
                        renameOver(m_path, *stretch.encode());
                };
                {
                    DocumentFile running(m_path, std::move(racing));
                    running.load(nullptr, kNow);
                    const DocumentFile::Saved saved = running.save(base(), kNow);
                    if (!saved.written.ok() || !saved.merged || saved.merged->reminders.size() != 2)
                        ::_exit(1);
                    // Made from the file the save first put in place, without "Stretch".
                    renameOver(m_path, *walk.encode());
                    if (killed)
                        ::_exit(0);
                }
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the displaced write was not merged";

            DocumentFile next(m_path, seams(withoutExchange));
            const DocumentFile::Loaded loaded = next.load(nullptr, kNow);
            ASSERT_TRUE(loaded.document);
            const Result<SavedState> onDisk = SavedState::decode(bytesAt(m_path));
            ASSERT_TRUE(onDisk.ok());
            for (const SavedState &found : { *loaded.document, onDisk.value() }) {
                QStringList titles;
                for (const Reminder &reminder : found.reminders)
                    titles.append(reminder.title);
                titles.sort();
                EXPECT_EQ(titles,
                    QStringList({ QStringLiteral("Drink water"), QStringLiteral("Stretch"),
                        QStringLiteral("Walk") }));
            }
            EXPECT_TRUE(keptAside().isEmpty());
        }
    }
}

// A start that took in a displaced file and wrote the result may end at once, before
// another program that read the document it found puts what it made from that over the
// result: the next start takes the file in again, what it adds only, the document in
// place winning where they differ and no copy kept, as that was judged the first time.
// A write slow to reach the disk (longer than the file is watched for) changes nothing.
TEST_F(DocumentFileTest, AStartThatTookInADisplacedWriteKeepsItForTheNextStart)
{
    SavedState stretch = base();
    stretch.reminders.append(titled(QStringLiteral("Stretch")));
    ASSERT_TRUE(StateFile::write(m_path, *base().encode()).ok());
    QFile hidden(DurableFile::keptDisplacedPrefix(m_path) + QStringLiteral("Ab12Cd"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.write(*stretch.encode());
    hidden.close();
    {
        DocumentFile::Seams slow = seams();
        slow.beforeReplace = [this] { m_steady += DocumentFile::kQuietFor; };
        DocumentFile start(m_path, std::move(slow));
        const DocumentFile::Loaded loaded = start.load(nullptr, kNow);
        ASSERT_TRUE(loaded.document);
        ASSERT_EQ(loaded.document->reminders.size(), 2);
    }
    // Made from the document the start found, with a value of its own.
    SavedState walk = base();
    walk.reminders.first().minutes = 45;
    walk.reminders.append(titled(QStringLiteral("Walk")));
    renameOver(m_path, *walk.encode());

    DocumentFile next(m_path, seams());
    const DocumentFile::Loaded loaded = next.load(nullptr, kNow);
    ASSERT_TRUE(loaded.document);
    const Result<SavedState> onDisk = SavedState::decode(bytesAt(m_path));
    ASSERT_TRUE(onDisk.ok());
    for (const SavedState &found : { *loaded.document, onDisk.value() }) {
        QStringList titles;
        for (const Reminder &reminder : found.reminders)
            titles.append(reminder.title);
        titles.sort();
        EXPECT_EQ(titles,
            QStringList({ QStringLiteral("Drink water"), QStringLiteral("Stretch"),
                QStringLiteral("Walk") }));
        ASSERT_FALSE(found.reminders.isEmpty());
        EXPECT_EQ(found.reminders.first().minutes, 45);
    }
    EXPECT_FALSE(loaded.keptAside);
    EXPECT_TRUE(keptAside().isEmpty());
}

// However many files runs left, each one a start took in keeps its name for a while: a
// program that read the document before the start wrote it may put over it what it made
// from that read, without what the files held, and a run ending then leaves them for the
// next start. (Runs killed one after another under load left more than ten, and the oldest
// lost their names at once.)
TEST_F(DocumentFileTest, EveryDisplacedWriteAStartTookInOutlivesAWriteFromAnEarlierRead)
{
    for (const qsizetype left : { qsizetype(1), StateFile::kKeptCopies + 3 }) {
        SCOPED_TRACE(left);
        savedBaseAlone(false);
        QStringList expected { QStringLiteral("Drink water"), QStringLiteral("Walk") };
        for (qsizetype i = 0; i < left; ++i) {
            SavedState theirs = base();
            theirs.reminders.append(titled(QStringLiteral("Left %1").arg(i)));
            expected.append(theirs.reminders.last().title);
            QFile hidden(DurableFile::keptDisplacedPrefix(m_path)
                + QStringLiteral("Ab%1Cd").arg(i, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
            hidden.write(*theirs.encode());
        }
        {
            DocumentFile start(m_path, seams());
            const DocumentFile::Loaded loaded = start.load(nullptr, kNow);
            ASSERT_TRUE(loaded.document);
            ASSERT_EQ(loaded.document->reminders.size(), left + 1);
        }
        // Made from the document in place before the start wrote its own.
        SavedState walk = base();
        walk.reminders.append(titled(QStringLiteral("Walk")));
        renameOver(m_path, *walk.encode());

        DocumentFile next(m_path, seams());
        const DocumentFile::Loaded loaded = next.load(nullptr, kNow);
        ASSERT_TRUE(loaded.document);
        expected.sort();
        EXPECT_EQ(titlesOf(*loaded.document), expected.join(QStringLiteral(", ")).toStdString());
        EXPECT_TRUE(keptAside().isEmpty());
    }
}

// The files a start took in that earlier runs left long ago are kept as one copy of the
// document; one written lately keeps its own name, as the program that wrote it may
// write into it again, and the next start takes in that write.
TEST_F(DocumentFileTest, AStartKeepsOneCopyForOldHiddenFilesButALateOneKeepsItsName)
{
    savedBaseAlone(false);
    const QDir folder(m_dir.path());
    const auto hiddenWith = [&](const QString &suffix, const QString &title) {
        SavedState theirs = base();
        theirs.reminders.append(titled(title));
        auto file = std::make_unique<QFile>(DurableFile::keptDisplacedPrefix(m_path) + suffix);
        EXPECT_TRUE(file->open(QIODevice::ReadWrite));
        file->write(*theirs.encode());
        file->flush();
        return file;
    };
    for (const QString &suffix : { QStringLiteral("Old1Aa"), QStringLiteral("Old2Bb") }) {
        const auto old = hiddenWith(suffix, QStringLiteral("Left %1").arg(suffix));
        EXPECT_TRUE(old->setFileTime(
            QDateTime::currentDateTimeUtc().addSecs(-300), QFileDevice::FileModificationTime));
    }
    const auto late = hiddenWith(QStringLiteral("Late3C"), QStringLiteral("Written lately"));
    {
        DocumentFile start(m_path, seams());
        const DocumentFile::Loaded loaded = start.load(nullptr, kNow);
        ASSERT_TRUE(loaded.document);
        ASSERT_EQ(loaded.document->reminders.size(), 4);
    }
    const QStringList hidden = folder.entryList(
        { QStringLiteral(".state.json.displaced-*"), QStringLiteral(".state.json.taken-in-*") },
        QDir::Files | QDir::Hidden);
    EXPECT_EQ(hidden.size(), 2) << hidden.join(QLatin1Char(' ')).toStdString();

    // Its writer writes into it again, in place.
    SavedState again = base();
    again.reminders.append(titled(QStringLiteral("Written again")));
    ASSERT_TRUE(late->resize(0));
    ASSERT_TRUE(late->seek(0));
    late->write(*again.encode());
    late->flush();

    DocumentFile next(m_path, seams());
    const DocumentFile::Loaded loaded = next.load(nullptr, kNow);
    ASSERT_TRUE(loaded.document);
    EXPECT_EQ(titlesOf(*loaded.document),
        "Drink water, Left Old1Aa, Left Old2Bb, Written again, Written lately");
}

// A program's write made from what was in place before the killed run's last save lands
// while a start saves. The start knows the files that run displaced: one of them is where
// that write began, so what the write lacks of the run's last save is no removal.
TEST_F(DocumentFileTest, AWriteFromBeforeTheKilledRunsLastSaveRemovesNothingAtTheStart)
{
    SavedState walk = base();
    walk.reminders.append(titled(QStringLiteral("Walk")));
    // The killed run displaced the program's file, took it in and added one of its own.
    SavedState stretch = walk;
    stretch.reminders.append(titled(QStringLiteral("Stretch")));
    ASSERT_TRUE(StateFile::write(m_path, *stretch.encode()).ok());
    const auto hidden = [&](const QString &name, const SavedState &document) {
        QFile file(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*document.encode());
    };
    hidden(QStringLiteral(".state.json.taken-in-Wa1kAa"), walk);
    SavedState yoga = base();
    yoga.reminders.append(titled(QStringLiteral("Yoga")));
    hidden(QStringLiteral(".state.json.displaced-Yo9aBb"), yoga);
    // Made from the file the run displaced, put in place as the start saves.
    SavedState run = walk;
    run.reminders.append(titled(QStringLiteral("Run")));
    m_beforeReplace = [&] { renameOver(m_path, *run.encode()); };

    DocumentFile start(m_path, seams());
    const DocumentFile::Loaded loaded = start.load(nullptr, kNow);
    ASSERT_TRUE(loaded.document);
    EXPECT_EQ(titlesOf(*loaded.document), "Drink water, Run, Stretch, Walk, Yoga");
    EXPECT_TRUE(keptAside().isEmpty());
}

// A quit beside a program that replaced the document leaves that program's file for the
// next start, with the document it most likely started from: the start takes in what the
// program changed, keeps what Kelvo changed since, and keeps no copy of older values.
TEST_F(DocumentFileTest, AFileAQuitLeftIsTakenInFromWhatItStartedFromWithoutACopy)
{
    savedBaseAlone(false);
    {
        DocumentFile quitting(m_path, seams());
        ASSERT_TRUE(quitting.load(nullptr, kNow).document);
        SavedState walk = base();
        walk.reminders.append(titled(QStringLiteral("Walk")));
        m_beforeReplace = [&] { renameOver(m_path, *walk.encode()); };
        SavedState ours = base();
        ours.reminders.first().minutes = 45;
        quitting.hurry(true);
        ASSERT_TRUE(quitting.save(ours, kNow).written.ok());
    }
    DocumentFile next(m_path, seams());
    const DocumentFile::Loaded loaded = next.load(nullptr, kNow);
    ASSERT_TRUE(loaded.document);
    EXPECT_EQ(titlesOf(*loaded.document), "Drink water, Walk");
    EXPECT_EQ(loaded.document->reminders.first().minutes, 45);
    EXPECT_FALSE(loaded.keptAside);
    EXPECT_TRUE(keptAside().isEmpty());
    EXPECT_EQ(QDir(m_dir.path())
                  .entryList({ QStringLiteral(".state.json.base-*") }, QDir::Files | QDir::Hidden),
        QStringList());
}

// A program writing in place empties the file, then writes it. A save that looks in
// between finds nothing to take in and displaces the empty file; the write then lands in
// it. A run that ends before it takes that write in leaves the file's name for the next
// start. So does one that displaced the file after the program opened it but before it
// emptied it (as a FUSE mount empties a file some time after it opened it, where the
// store cannot exchange two files and moves the old one out first): the file then still
// looks like the one the store last wrote.
TEST_F(DocumentFileTest, AWriteIntoAnEmptiedFileThatASaveDisplacedOutlivesTheRun)
{
    for (const bool emptiedFirst : { true, false }) {
        for (const bool withoutExchange : { false, true }) {
            SCOPED_TRACE(emptiedFirst ? "emptied, then displaced" : "opened, then displaced");
            SCOPED_TRACE(withoutExchange ? "renamed" : "exchanged");
            ASSERT_NO_FATAL_FAILURE(savedBaseAlone(withoutExchange));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                SavedState theirs = base();
                theirs.reminders.append(titled(QStringLiteral("Stretch")));
                DocumentFile running(m_path, seams(withoutExchange));
                running.load(nullptr, kNow);
                QFile inPlace(m_path);
                if (!inPlace.open(QIODevice::ReadWrite | QIODevice::Unbuffered)
                    || (emptiedFirst && !inPlace.resize(0)))
                    ::_exit(1);
                SavedState ours = base();
                ours.focusEnd = kNow + 1500;
                if (!running.save(ours, kNow).written.ok())
                    ::_exit(1);
                if (!inPlace.resize(0))
                    ::_exit(1);
                inPlace.write(*theirs.encode());
                ::_exit(0); // before any later save looks at it
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0);

            DocumentFile next(m_path, seams(withoutExchange));
            const DocumentFile::Loaded loaded = next.load(nullptr, kNow);
            ASSERT_TRUE(loaded.document);
            const Result<SavedState> onDisk = SavedState::decode(bytesAt(m_path));
            ASSERT_TRUE(onDisk.ok());
            for (const SavedState &found : { *loaded.document, onDisk.value() }) {
                ASSERT_EQ(found.reminders.size(), 2);
                EXPECT_EQ(found.reminders.at(1).title, QStringLiteral("Stretch"));
            }
            EXPECT_FALSE(loaded.keptAside);
            EXPECT_TRUE(keptAside().isEmpty());
        }
    }
}

// A quit while another program writes in place leaves its write landing in the file the
// last save displaced. The next start finds that file partway through the write: it waits
// for it as for the document in place, and once it is whole takes it in, with no copy of
// a piece of it kept beside the document. A read that hands out less than the file holds
// (as a FUSE mount does while a write ends) is read again.
TEST_F(DocumentFileTest, AStartWaitsOutAWriteStillLandingInADisplacedFile)
{
    struct Case {
        const char *name;
        std::optional<MidWrite> onDisk; // none: the file is whole
        bool firstReadShort; // the read seam hands out only the first pages once
    };
    const Case cases[] = {
        { "a prefix on disk", MidWrite::prefix, false },
        { "a hole before the tail on disk", MidWrite::holeBeforeTail, false },
        { "only a hole on disk", MidWrite::holeOnly, false },
        { "whole, the first read short", std::nullopt, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(StateFile::write(m_path, *base().encode()).ok());
        SavedState theirs = base();
        theirs.reminders.append(titled(QStringLiteral("Stretch")));
        theirs.reminders.last().message = longNote();
        const QByteArray whole = *theirs.encode();
        QFile hidden(DurableFile::keptDisplacedPrefix(m_path) + QStringLiteral("Ab12Cd"));
        ASSERT_TRUE(hidden.open(QIODevice::ReadWrite));
        hidden.write(c.onDisk ? caughtMidWrite(whole, *c.onDisk) : whole);
        ASSERT_TRUE(hidden.flush());
        // The rest lands within a tick of the file system's clock: dated earlier, the part
        // written is told apart from the whole.
        ASSERT_TRUE(hidden.setFileTime(
            QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime));

        bool cutting = c.firstReadShort;
        DocumentFile::Seams cut = seams();
        cut.afterRead = [&](QByteArray &bytes) {
            if (bytes.contains("Stretch") && std::exchange(cutting, false))
                bytes = caughtMidWrite(bytes, MidWrite::prefix);
        };
        DocumentFile start(m_path, cut);
        const DocumentFile::Loaded loaded = start.load(nullptr, kNow);
        ASSERT_TRUE(loaded.document);
        EXPECT_FALSE(cutting) << "the read was cut short";
        EXPECT_FALSE(loaded.keptAside);
        EXPECT_TRUE(keptAside().isEmpty());
        EXPECT_EQ(loaded.document->reminders.size(), c.onDisk ? 1 : 2);

        // The other program ends its write; the next save takes it in.
        hidden.seek(0);
        hidden.write(whole);
        hidden.close();
        const DocumentFile::Saved saved = start.save(*loaded.document, kNow);
        EXPECT_TRUE(saved.written.ok());
        EXPECT_FALSE(saved.keptAside);
        const Result<SavedState> onDisk = SavedState::decode(bytesAt(m_path));
        ASSERT_TRUE(onDisk.ok());
        ASSERT_EQ(onDisk->reminders.size(), 2);
        EXPECT_EQ(onDisk->reminders.at(1).title, QStringLiteral("Stretch"));
        EXPECT_TRUE(keptAside().isEmpty());
    }
}

// Runs cut short one after another leave what a start must not keep for good: the
// temporary files of saves killed before they went into place, and displaced files under
// hidden names. A start removes the temporaries that are its own and no longer written
// (never another program's, nor one a running write holds), takes in every hidden file,
// keeps one copy of the document that holds them all, and lets go of that once it has
// been quiet for long, whether or not anything is saved meanwhile.
TEST_F(DocumentFileTest, AStartClearsTheTemporariesAndHiddenFilesThatKilledRunsLeft)
{
    ASSERT_TRUE(StateFile::write(m_path, *base().encode()).ok());
    const QDir folder(m_dir.path());
    const auto put = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Written by a run some minutes ago.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(
            QDateTime::currentDateTimeUtc().addSecs(-300), QFileDevice::FileModificationTime));
    };
    const QByteArray half = base().encode()->left(40);
    struct Temporary {
        const char *name;
        bool removed;
    };
    const Temporary temporaries[] = {
        { ".state.json.saving-Ab12Cd", true },
        { ".journal-drafts.json.saving-Ef34Gh", true },
        { ".state.json.saving-Ij56Kl", false }, // held by a write still running
        { "state.json.Mn78Op", false }, // another program's, by its name
        { ".state.json.saving-Qr90", false }, // not a name Kelvo gives
        // A copy kept aside, and the copy of a document's original, cut short.
        { ".state.json.outside-20251213T235900Z.saving-Wx34Yz", true },
        { ".state.json.original-0123456789abcdef.saving-Za56Bc", true },
        // The one copy a start keeps for the hidden files it took in, cut short.
        { "..state.json.taken-in-De78Fg.saving-Hi90Jk", true },
    };
    for (const Temporary &temporary : temporaries)
        put(QString::fromLatin1(temporary.name), half);
    const QString outsideLink = folder.filePath(QStringLiteral(".state.json.saving-St12Uv"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("state.json.Mn78Op")), outsideLink));
    QFile running(folder.filePath(QStringLiteral(".state.json.saving-Ij56Kl")));
    ASSERT_TRUE(running.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(running.handle(), LOCK_EX | LOCK_NB), 0);

    // More hidden files than copies are kept, each with a reminder of its own.
    constexpr int kHidden = StateFile::kKeptCopies + 4;
    QStringList titles { QStringLiteral("Drink water") };
    for (int i = 0; i < kHidden; ++i) {
        SavedState theirs = base();
        titles.append(QStringLiteral("Left by run %1").arg(i));
        theirs.reminders.append(titled(titles.last()));
        put((i % 2 ? QStringLiteral(".state.json.taken-in-%1x0000")
                   : QStringLiteral(".state.json.displaced-%1x0000"))
                .arg(i, 2, 10, QLatin1Char('0')),
            *theirs.encode());
    }
    const auto hidden = [&] {
        return folder.entryList(
            { QStringLiteral(".state.json.displaced-*"), QStringLiteral(".state.json.taken-in-*") },
            QDir::Files | QDir::Hidden);
    };

    DocumentFile start(m_path, seams());
    const DocumentFile::Loaded loaded = start.load(nullptr, kNow);
    ASSERT_TRUE(loaded.document);
    for (const Temporary &temporary : temporaries) {
        EXPECT_EQ(folder.exists(QString::fromLatin1(temporary.name)), !temporary.removed)
            << temporary.name;
    }
    EXPECT_TRUE(QFileInfo(outsideLink).isSymLink());
    const Result<SavedState> onDisk = SavedState::decode(bytesAt(m_path));
    ASSERT_TRUE(onDisk.ok());
    for (const SavedState &found : { *loaded.document, onDisk.value() }) {
        QStringList names;
        for (const Reminder &reminder : found.reminders)
            names.append(reminder.title);
        names.sort();
        QStringList expected = titles;
        expected.sort();
        EXPECT_EQ(names, expected);
    }
    // Until quiet for long, one copy of the document keeps what they held: a program that
    // read the document before the start wrote it may still write over it.
    const QStringList kept = hidden();
    ASSERT_EQ(kept.size(), 1);
    const Result<SavedState> all = SavedState::decode(bytesAt(folder.filePath(kept.first())));
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all->reminders.size(), titles.size());
    EXPECT_TRUE(keptAside().isEmpty());

    // Nothing is saved; they go once quiet for long, and not before.
    start.forgetQuiet();
    EXPECT_FALSE(hidden().isEmpty());
    m_steady += DocumentFile::kQuietFor;
    start.forgetQuiet();
    EXPECT_EQ(hidden(), QStringList());
}

// The file a save displaced that held Kelvo's own last document keeps a hidden name for a
// while, should a program that opened it write into it. A run killed meanwhile leaves it;
// the next start lets go of it unread when nothing was written into it, so what the last
// saves removed stays removed.
TEST_F(DocumentFileTest, ARunKilledRightAfterItsSavesBringsBackNothingTheyRemoved)
{
    for (const bool withoutExchange : { false, true }) {
        SCOPED_TRACE(withoutExchange ? "renamed" : "exchanged");
        ASSERT_NO_FATAL_FAILURE(savedBaseAlone(withoutExchange));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DocumentFile running(m_path, seams(withoutExchange));
            running.load(nullptr, kNow);
            SavedState ours = base();
            ours.reminders.append(titled(QStringLiteral("Stretch")));
            ours.pauseUntil = kNow + 3600;
            if (!running.save(ours, kNow).written.ok())
                ::_exit(1);
            ours.reminders.removeLast();
            ours.pauseUntil.reset();
            if (!running.save(ours, kNow).written.ok())
                ::_exit(1);
            ::_exit(0); // killed at once
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);

        DocumentFile next(m_path, seams(withoutExchange));
        const DocumentFile::Loaded loaded = next.load(nullptr, kNow);
        ASSERT_TRUE(loaded.document);
        EXPECT_EQ(loaded.document->reminders.size(), 1);
        EXPECT_FALSE(loaded.document->pauseUntil);
        EXPECT_FALSE(loaded.keptAside);
        EXPECT_TRUE(keptAside().isEmpty());
        EXPECT_EQ(
            QDir(m_dir.path())
                .entryList({ QStringLiteral(".state.json.written-*") }, QDir::Files | QDir::Hidden),
            QStringList());
    }
}
