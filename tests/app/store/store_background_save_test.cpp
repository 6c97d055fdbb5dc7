// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <future>

#include "app/document/document_texts.h"
#include "caught_mid_write.h"
#include "rename_over.h"
#include "store_fixture.h"
#include "support/edit_document.h"
#include "titled_reminder.h"

namespace
{

QStringList titles(const SavedState &state)
{
    QStringList found;
    for (const Reminder &reminder : state.reminders)
        found.append(reminder.title);
    return found;
}

} // namespace

// Every save on the store's own thread, as a large document's is.
class StoreBackgroundSaveTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_savesInBackgroundFrom = 0;
    }

    // The window's own change, saved as an action saves it, without waiting.
    void addOwnReminder(Store &store, const QString &title)
    {
        SavedState mine = store.data();
        mine.reminders.append(titledReminder(title, m_clock->now() + 600));
        store.setData(std::move(mine));
        store.save();
    }
};

// The save running takes in another program's reminder while the window adds its own: the
// window's change is written after it, with the other program's, and both show.
TEST_F(StoreBackgroundSaveTest, AChangeMadeWhileASaveRunsIsWrittenAfterItWithWhatThatSaveTookIn)
{
    Store &store = storeWith(readyDocument(0));
    SavedState theirs = *onDisk();
    theirs.reminders.append(
        titledReminder(QStringLiteral("From another program"), m_clock->now() + 600));
    renameOver(m_file, *theirs.encode());

    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    m_beforeReplace = [&entered, released] {
        entered.set_value();
        released.wait();
    };
    store.startFocus(25);
    entered.get_future().wait();
    ASSERT_TRUE(store.saving());
    addOwnReminder(store, QStringLiteral("Mine"));
    release.set_value();
    waitForSaves(store);

    const QStringList both { QStringLiteral("From another program"), QStringLiteral("Mine") };
    EXPECT_EQ(titles(store.data()), both);
    EXPECT_TRUE(store.data().focusEnd);
    EXPECT_EQ(fileBytes(), *store.data().encode());
    EXPECT_FALSE(store.error());
}

// A caller that must know at once waits for the save running, then writes what changed.
TEST_F(StoreBackgroundSaveTest, SaveNowWaitsForTheSaveRunningAndWritesWhatChangedSince)
{
    Store &store = storeWith(readyDocument(0));
    store.startFocus(25);
    ASSERT_TRUE(store.saving());
    SavedState mine = store.data();
    mine.reminders.append(titledReminder(QStringLiteral("Mine"), m_clock->now() + 600));
    store.setData(std::move(mine));

    ASSERT_TRUE(store.saveNow().ok());
    EXPECT_FALSE(store.saving());
    EXPECT_EQ(titles(*onDisk()), QStringList { QStringLiteral("Mine") });
    EXPECT_TRUE(onDisk()->focusEnd);
}

// A change waiting for the running save is written when the store goes.
TEST_F(StoreBackgroundSaveTest, AChangeWaitingForTheRunningSaveIsWrittenWhenTheStoreGoes)
{
    Store &store = storeWith(readyDocument(0));
    store.startFocus(25);
    ASSERT_TRUE(store.saving());
    addOwnReminder(store, QStringLiteral("Mine"));
    m_store.reset();

    EXPECT_EQ(titles(*onDisk()), QStringList { QStringLiteral("Mine") });
    EXPECT_TRUE(onDisk()->focusEnd);
}

// A save that fails on its thread is said on the banner and tried again, as one at once.
TEST_F(StoreBackgroundSaveTest, AFailureOnTheSaveThreadIsOnTheBannerAndTriedAgain)
{
    Store &store = storeWith(readyDocument(0));
    m_folderSync = [](const QString &) -> Result<void> {
        return Failure::fileSystem(QStringLiteral("the disk is full"));
    };
    store.startFocus(25);
    waitForSaves(store);
    ASSERT_TRUE(store.error());
    EXPECT_TRUE(store.error()->startsWith(QStringLiteral("Changes couldn’t be saved")));
    EXPECT_TRUE(store.saveFailed());

    m_folderSync = nullptr;
    store.tick();
    waitForSaves(store);
    EXPECT_FALSE(store.saveFailed());
    EXPECT_FALSE(store.error());
    EXPECT_TRUE(onDisk()->focusEnd);
}

// Going to sleep tells logind it may go on: the sleep's start is on disk when the call
// returns, not on its way there on the save thread (held here until the file is read).
TEST_F(StoreBackgroundSaveTest, TheSleepIsOnDiskWhenSuspendReturns)
{
    Store &store = storeWith(readyDocument(0));
    waitForSaves(store);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    QThread *const window = QThread::currentThread();
    m_beforeReplace = [released, window] {
        if (QThread::currentThread() != window)
            released.wait();
    };

    store.suspendActivity();
    const std::optional<SavedState> written = onDisk();
    release.set_value();
    waitForSaves(store);

    ASSERT_TRUE(written);
    EXPECT_EQ(written->sleepStarted, std::optional(m_clock->now()));
    EXPECT_FALSE(store.saving());
    EXPECT_FALSE(store.error());
}

// Another program caught partway through writing the document in place, on the save
// thread: no copy and no banner, and once it has finished the next save takes its change
// in and shows it.
TEST_F(StoreBackgroundSaveTest, AnInPlaceWriteCaughtPartwayIsTakenInOnceWholeWithoutACopy)
{
    for (const MidWrite caught :
        { MidWrite::prefix, MidWrite::holeBeforeTail, MidWrite::holeOnly }) {
        SCOPED_TRACE(nameOf(caught));
        m_store.reset();
        // The last row's displaced files keep their hidden names a while past the quit,
        // and a start takes them in: each row starts from an empty folder.
        QDir folder = QFileInfo(m_file).absoluteDir();
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(folder.remove(name)) << name.toStdString();
        Store &store = storeWith(readyDocument(0));
        SavedState theirs = *onDisk();
        theirs.reminders.append(
            titledReminder(QStringLiteral("From another program"), m_clock->now() + 600));
        theirs.reminders.last().message = longNote();
        const QByteArray whole = *theirs.encode();
        QFile inPlace(m_file);
        ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
        inPlace.write(caughtMidWrite(whole, caught));
        ASSERT_TRUE(inPlace.flush());
        // The rest lands of the same size, within a tick of the file system's clock here:
        // dated earlier, the part written is told apart as at any later moment.
        ASSERT_TRUE(inPlace.setFileTime(
            QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime));

        store.startFocus(25);
        ASSERT_TRUE(store.saving());
        waitForSaves(store);
        EXPECT_FALSE(store.error());
        inPlace.seek(0);
        inPlace.write(whole);
        inPlace.close();

        store.stopFocus();
        waitForSaves(store);
        EXPECT_EQ(titles(store.data()), QStringList { QStringLiteral("From another program") });
        EXPECT_EQ(titles(*onDisk()), QStringList { QStringLiteral("From another program") });
        EXPECT_FALSE(store.error());
        EXPECT_TRUE(QDir(QFileInfo(m_file).absolutePath())
                        .entryList({ QStringLiteral("state.json.outside-*") }, QDir::Files)
                        .isEmpty());
    }
}

// A quit beside a program that replaces the file each time Kelvo is about to put its own in
// place: the last save writes once instead of merging and writing again while the other
// program goes on, and what that program wrote, left beside the document, is in it after
// the next start.
TEST_F(StoreBackgroundSaveTest, AQuitBesideAWriterThatReplacesTheFileWritesOnceAndLosesNothing)
{
    Store &store = storeWith(readyDocument(0));
    store.startFocus(25);
    waitForSaves(store);
    int writes = 0;
    m_folderSync = [&writes](const QString &folder) {
        ++writes;
        return DurableFile::syncFolder(folder);
    };
    int replaced = 0;
    std::function<void()> replaceAgain = [&] {
        SavedState theirs = *onDisk();
        theirs.reminders.append(
            titledReminder(QStringLiteral("Outside %1").arg(++replaced), m_clock->now() + 600));
        renameOver(m_file, *theirs.encode());
        m_beforeReplace = replaceAgain;
    };
    m_beforeReplace = replaceAgain;
    store.stopFocus();
    waitForSaves(store);
    const int before = writes;
    ASSERT_TRUE(store.saveBeforeQuitting().ok());
    EXPECT_EQ(writes - before, 1);
    m_beforeReplace = nullptr;
    m_store.reset();

    Store &next = makeStore();
    for (int i = 1; i <= replaced; ++i)
        EXPECT_TRUE(titles(next.data()).contains(QStringLiteral("Outside %1").arg(i))) << i;
}
