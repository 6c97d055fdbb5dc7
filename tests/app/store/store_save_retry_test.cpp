// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileInfo>

#include <optional>

#include "platform/durable_file.h"
#include "store_fixture.h"

namespace
{

// Every write's folder sync reaches this seam: while `answer` is a failure the write fails
// with it, and `writes` counts the tries.
struct FaultyDisk {
    explicit FaultyDisk(DurableFile::FolderSync &seam)
        : m_seam(seam)
    {
        m_seam = [this](const QString &) {
            ++writes;
            return answer;
        };
    }
    ~FaultyDisk() { m_seam = nullptr; }
    DurableFile::FolderSync &m_seam;
    Result<void> answer = Failure::fileSystem(QStringLiteral("No space left on device"));
    int writes = 0;
};

// The sentence of a full disk under `file`: where, what, and that the last saved data is
// safe.
QString fullDisk(const QString &file)
{
    return QStringLiteral("Changes couldn’t be saved to “%1”: no space left on device. Your "
                          "last saved data is unchanged.")
        .arg(file);
}

} // namespace

TEST_F(StoreTest, AFailedSaveIsTriedAgainWithAGrowingPauseUntilItSucceeds)
{
    Store &store = storeWith(readyDocument(0));
    FaultyDisk disk(m_folderSync);
    store.startFocus(25);
    EXPECT_EQ(store.error(), fullDisk(m_file));
    EXPECT_TRUE(store.saveFailed());

    // The pause between tries doubles from one tick up to a minute.
    QList<int> tries;
    for (int tick = 1; tick <= 200; ++tick) {
        const int before = disk.writes;
        store.tick();
        if (disk.writes != before)
            tries.append(tick);
    }
    EXPECT_EQ(tries, (QList<int> { 1, 3, 7, 15, 31, 63, 123, 183 }));
    EXPECT_EQ(store.error(), fullDisk(m_file));

    // Space is back: the next try saves the change made while it was missing, and the
    // banner goes with the fault.
    disk.answer = {};
    for (int tick = 201; tick <= 243; ++tick)
        store.tick();
    EXPECT_EQ(disk.writes, 10);
    EXPECT_FALSE(store.error());
    EXPECT_FALSE(store.saveFailed());
    ASSERT_TRUE(onDisk());
    EXPECT_TRUE(onDisk()->focusEnd);

    // Nothing is tried again once saved.
    for (int tick = 0; tick < 120; ++tick)
        store.tick();
    EXPECT_EQ(disk.writes, 10);
}

TEST_F(StoreTest, ASuccessfulSaveTakesDownOnlyTheSaveFailure)
{
    struct Case {
        const char *name;
        bool dismissed; // the user dismissed the save failure before the next try
        std::optional<QString> laterError; // another failure shown after the save failed
        std::optional<QString> afterSuccess;
    };
    const QString other = QStringLiteral("The login item couldn’t be changed.");
    const Case cases[] = {
        { "save failure", false, std::nullopt, std::nullopt },
        { "dismissed", true, std::nullopt, std::nullopt },
        { "another failure", false, other, other },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        QFile::remove(m_file);
        Store &store = storeWith(readyDocument(0));
        FaultyDisk disk(m_folderSync);
        store.startFocus(25);
        if (test.dismissed)
            store.setError(std::nullopt);
        if (test.laterError)
            store.setError(test.laterError);
        // A try of its own that fails again brings back no dismissed banner and
        // replaces no other sentence.
        store.tick();
        const std::optional<QString> shown = test.laterError.value_or(fullDisk(m_file));
        EXPECT_EQ(store.error(), test.dismissed ? std::nullopt : shown);
        disk.answer = {};
        for (int tick = 0; tick < 2; ++tick)
            store.tick();
        EXPECT_FALSE(store.saveFailed());
        EXPECT_EQ(store.error(), test.afterSuccess);
    }
}

TEST_F(StoreTest, ADocumentKeptAsideIsStillNamedAfterTheNextSave)
{
    writeBytes("{ not json");
    Store &store = makeStore();
    const std::optional<QString> kept = store.error();
    ASSERT_TRUE(kept);
    store.finishOnboarding();
    EXPECT_TRUE(onDisk());
    EXPECT_EQ(store.error(), kept);
}

TEST_F(StoreTest, SaveNowReportsItsOwnOutcome)
{
    Store &store = storeWith(readyDocument(0));
    FaultyDisk disk(m_folderSync);
    store.startFocus(25);
    EXPECT_EQ(store.saveNow(),
        Result<void>(Failure::fileSystem(QStringLiteral("No space left on device"))));
    EXPECT_EQ(store.error(), fullDisk(m_file));
    disk.answer = {};
    EXPECT_TRUE(store.saveNow().ok());
    EXPECT_FALSE(store.error());
    EXPECT_FALSE(store.saveFailed());
}
