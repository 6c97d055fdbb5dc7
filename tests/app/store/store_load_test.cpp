// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include "platform/durable_file.h"
#include "store_fixture.h"
#include "support/edit_document.h"

TEST_F(StoreTest, FirstLaunchStartsFreshAndWritesNothingUntilTheFirstChange)
{
    // With no file present, the defaults apply: onboarding is not complete and there are six
    // reminders.
    Store &store = makeStore();
    EXPECT_EQ(store.data().onboardingComplete, false);
    EXPECT_EQ(store.data().reminders.size(), 6);
    EXPECT_FALSE(store.error());
    // Loading the defaults writes nothing; the file appears only at the first change.
    EXPECT_FALSE(QFileInfo::exists(m_file));

    store.finishOnboarding();
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->onboardingComplete, true);
}

// An empty file where the document goes (a first start that wrote nothing yet) is as if
// there were none: a first run, no copy of nothing, no banner.
TEST_F(StoreTest, AnEmptyDocumentAtStartIsAFirstRun)
{
    // Writes a zero-byte file at the document path.
    writeBytes({});
    Store &store = makeStore();
    EXPECT_EQ(store.data().onboardingComplete, false);
    EXPECT_FALSE(store.error());
    const QDir folder = QFileInfo(m_file).absoluteDir();
    // Nothing matching state.json.* is created, so an empty file is not moved aside as unreadable.
    EXPECT_EQ(folder.entryList({ QStringLiteral("state.json.*") }), QStringList());

    store.finishOnboarding();
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->onboardingComplete, true);
    EXPECT_EQ(folder.entryList({ QStringLiteral("state.json.*") }), QStringList());
    EXPECT_FALSE(store.error());
}

TEST_F(StoreTest, UndecodableDocumentIsMovedAsideAtLoadAndTheSentenceSaysWhere)
{
    // Covers text that is not JSON and a JSON object that still does not decode as a document.
    for (const QByteArray &bytes :
        { QByteArray("not json at all"), QByteArray(R"({"reminders":[],"moments":[]})") }) {
        SCOPED_TRACE(bytes.constData());
        // The folder is cleared on each pass, so the count of copies moved aside belongs to this
        // pass alone.
        QDir(m_dir.path()).removeRecursively();
        writeBytes(bytes);
        Store &store = makeStore();
        const QDir folder = QFileInfo(m_file).absoluteDir();
        const QStringList aside = folder.entryList({ QStringLiteral("state.json.unreadable-*") });
        ASSERT_EQ(aside.size(), 1);
        const QString keptAs = folder.filePath(aside.first());
        EXPECT_EQ(store.error(),
            QStringLiteral("Your data could not be read: the file is damaged. A fresh session is "
                           "open; the original file was kept as “")
                + keptAs + QStringLiteral("”."));
        EXPECT_EQ(store.data().onboardingComplete, false);
        // After the move, nothing is left at the document path until the first save.
        EXPECT_FALSE(QFileInfo::exists(m_file));
        QFile kept(keptAs);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);

        store.finishOnboarding();
        // The first save does not move another copy aside.
        EXPECT_EQ(folder.entryList({ QStringLiteral("state.json.unreadable-*") }), aside);
        ASSERT_TRUE(onDisk());
        EXPECT_EQ(onDisk()->onboardingComplete, true);

        // Only the first save moves a file aside.
        store.resumeReminders();
        // A second save still leaves exactly one copy aside.
        EXPECT_EQ(folder.entryList({ QStringLiteral("state.json.unreadable-*") }).size(), 1);
    }
}

TEST_F(StoreTest, LoadTimeAdjustments)
{
    SavedState state = readyDocument();
    // On load, an unset onboarding flag becomes true, and an absent activity history is built from
    // moments, keeping each moment's id.
    state.onboardingComplete.reset();
    state.activityHistory.reset();
    Moment visit;
    visit.title = QStringLiteral("Earlier visit");
    state.moments = { visit };
    QList<IdleBreak> intervals;
    // 500 stored intervals plus the closed open sleep make 501. Load keeps 500 by dropping the
    // oldest, so the first kept interval is intervals[1].
    for (int i = 0; i < 500; ++i)
        intervals.append(IdleBreak {
            QUuid::createUuid(), m_clock->now() - 100000 + i, m_clock->now() - 99000 + i, false });
    state.sleepIntervals = intervals;
    // At load, a sleep started an hour ago is closed at now, appended as the last interval, and
    // sleepStarted is cleared.
    state.sleepStarted = m_clock->now() - 3600;

    Store &store = storeWith(state);
    const SavedState &loaded = store.data();
    EXPECT_EQ(loaded.onboardingComplete, true);
    ASSERT_TRUE(loaded.activityHistory);
    ASSERT_EQ(loaded.activityHistory->size(), 1);
    EXPECT_EQ(loaded.activityHistory->first().id, visit.id);
    ASSERT_TRUE(loaded.sleepIntervals);
    ASSERT_EQ(loaded.sleepIntervals->size(), 500);
    EXPECT_EQ(loaded.sleepIntervals->first().id, intervals.at(1).id); // oldest dropped
    EXPECT_EQ(loaded.sleepIntervals->last().started, m_clock->now() - 3600);
    EXPECT_EQ(loaded.sleepIntervals->last().ended, m_clock->now());
    EXPECT_FALSE(loaded.sleepStarted);
}

TEST_F(StoreTest, MigrationSavesOnlyWhenTheVersionChanged)
{
    SavedState current = readyDocument();
    current.sleepStarted = m_clock->now() - 60; // adjusted in memory, not saved on its own
    writeDocument(current);
    // The open sleep is adjusted in memory, but with no version change the load writes nothing, so
    // the bytes stay equal.
    const QByteArray before = fileBytes();
    makeStore();
    EXPECT_EQ(fileBytes(), before);

    SavedState old = readyDocument();
    // A document with no defaultReminderVersion is migrated to version 3 at load and saved.
    old.defaultReminderVersion.reset();
    writeDocument(old);
    makeStore();
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->defaultReminderVersion, 3);
    EXPECT_EQ(onDisk()->reminders.size(), 7); // the six built-ins joined the user's one
}

TEST_F(StoreTest, UnwritableFolderReportsEverySaveAndKeepsWorkingInMemory)
{
    QFile blocker(QFileInfo(m_file).absolutePath()); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The store is created after the blocking file exists, so every save into that folder fails.
    Store &store = makeStore();
    QSignalSpy errors(&store, &Store::errorChanged);

    store.finishOnboarding();
    ASSERT_TRUE(store.error());
    EXPECT_TRUE(store.error()->startsWith(QStringLiteral("Changes couldn’t be saved")));
    EXPECT_GT(store.error()->size(), QStringLiteral("Changes couldn’t be saved").size());
    EXPECT_EQ(store.data().onboardingComplete, true);

    store.startFocus(25);
    // Each of the two failed saves emits errorChanged once.
    EXPECT_EQ(errors.count(), 2);
    // State keeps changing in memory despite the failures.
    EXPECT_TRUE(store.data().focusEnd);
}

// The document is in place but its folder entry may not survive a power cut: the user
// hears of it like of any other failed save.
TEST_F(StoreTest, AFolderThatCannotBeSyncedIsAFailedSave)
{
    Store &store = makeStore();
    // The write goes through but the folder sync fails, and that must produce the standard
    // failed-save banner naming the document path.
    m_folderSync = [](const QString &) -> Result<void> {
        return Failure::fileSystem(QStringLiteral("I/O error"));
    };
    store.finishOnboarding();
    // Clears the hook so later saves in the fixture are unaffected.
    m_folderSync = nullptr;
    EXPECT_EQ(store.error(),
        QStringLiteral("Changes couldn’t be saved to “%1”: I/O error. Your last saved data "
                       "is unchanged.")
            .arg(m_file));
}

TEST_F(StoreTest, SoundVolumeIsStoredOnlyFiniteAndInRange)
{
    struct Case {
        double given;
        std::optional<double> stored;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // NaN is stored as unset, infinities and 1.7 are clamped into the range 0 to 1, and 0.3 is
    // kept as it is.
    for (const Case &c : { Case { std::nan(""), std::nullopt }, Case { infinity, 1.0 },
             Case { -infinity, 0.0 }, Case { 1.7, 1.0 }, Case { 0.3, 0.3 } }) {
        SCOPED_TRACE(c.given);
        Store &store = makeStore();
        editDocument(store, [&](SavedState &state) { state.preferences.soundVolume = c.given; });
        EXPECT_FALSE(store.error());
        ASSERT_TRUE(onDisk());
        // Disk and memory hold the same adjusted value.
        EXPECT_EQ(onDisk()->preferences.soundVolume, c.stored);
        EXPECT_EQ(store.data().preferences.soundVolume, c.stored);
    }
}

// A history larger than the pieces a save is written in: the file holds the document's
// exact encoding. A value that cannot be written, late in the history, fails the save
// and leaves the last good document in place.
TEST_F(StoreTest, ALargeDocumentIsSavedWholeOrNotAtAll)
{
    Store &store = makeStore();
    SavedState state = readyDocument();
    QList<Moment> history;
    // 20000 moments, each dated one minute before the last, make a file larger than 2 MiB.
    for (int i = 0; i < 20000; ++i) {
        Moment visit;
        visit.title = QStringLiteral("Visit %1").arg(i);
        visit.message = QStringLiteral("A few sips now. Your next idea can wait a moment.");
        visit.date = Instant { 787000000.0 - i * 60.0 };
        history.append(visit);
    }
    state.activityHistory = history;
    store.setData(state);
    store.save();
    EXPECT_FALSE(store.error());
    const QByteArray saved = fileBytes();
    EXPECT_GT(saved.size(), 2 * 1024 * 1024);
    // The file bytes equal the in-memory encoding, so the large write loses and reorders nothing.
    EXPECT_EQ(saved, *store.data().encode());

    editDocument(store, [](SavedState &s) {
        QList<Moment> visits = s.activityHistory->toList();
        // An infinite date near the end of the history cannot be encoded, so the save must fail as
        // a whole.
        visits[19990].date = Instant { std::numeric_limits<double>::infinity() };
        s.activityHistory = visits;
    });
    ASSERT_TRUE(store.error());
    EXPECT_TRUE(store.error()->startsWith(QStringLiteral("Changes couldn’t be saved")));
    EXPECT_EQ(fileBytes(), saved);
    // The file keeps the last good bytes, and state.json is the only file left in the folder.
    EXPECT_EQ(QFileInfo(m_file).absoluteDir().entryList(QDir::Files),
        QStringList { QStringLiteral("state.json") });
}
