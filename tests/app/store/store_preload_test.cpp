// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFileInfo>

#include "store_fixture.h"

// The launch reads the document on a worker thread; the store takes that result for its
// own file, exactly as if it had read the file itself.
TEST_F(StoreTest, APreloadedDocumentIsTheOneTheStoreLoads)
{
    SavedState state = readyDocument(3);
    state.reminders[1].title = QStringLiteral("Preloaded");
    writeDocument(state);
    auto preload = std::make_shared<StatePreload>(m_file);

    // Read once: taking the preload leaves nothing behind for a second reader.
    Store &store = makeStore(preload);
    EXPECT_FALSE(preload->take());
    ASSERT_EQ(store.data().reminders.size(), 3);
    EXPECT_EQ(store.data().reminders[1].title, QStringLiteral("Preloaded"));
    EXPECT_FALSE(store.error());
}

// Megabytes of history are read into memory of their own; every visit arrives.
TEST_F(StoreTest, APreloadedLargeHistoryArrivesWhole)
{
    SavedState state = readyDocument(1);
    for (int i = 0; i < 15000; ++i) {
        Moment visit;
        visit.id = QUuid::createUuid();
        visit.title = QStringLiteral("Visit %1").arg(i);
        visit.message = QStringLiteral("Message");
        visit.date = m_clock->now() - 60.0 * i;
        visit.outcome = Outcome::delivered();
        state.moments.append(visit);
    }
    state.activityHistory = state.moments;
    writeDocument(state);
    ASSERT_GT(QFileInfo(m_file).size(), 2 << 20);

    Store &store = makeStore(std::make_shared<StatePreload>(m_file));
    ASSERT_EQ(store.data().moments.size(), 15000);
    EXPECT_EQ(store.data().moments.last().id, state.moments.last().id);
    EXPECT_EQ(store.data().moments.last().title, QStringLiteral("Visit 14999"));
    EXPECT_FALSE(store.error());
}

TEST_F(StoreTest, APreloadOfAnotherFileIsIgnored)
{
    writeDocument(readyDocument(2));
    const QString other = QDir(m_dir.path()).filePath(QStringLiteral("other.json"));
    auto preload = std::make_shared<StatePreload>(other);

    Store &store = makeStore(preload);
    EXPECT_EQ(store.data().reminders.size(), 2);
    EXPECT_TRUE(preload->take()); // still there for its own reader
}

TEST_F(StoreTest, APreloadedDocumentThatIsMissingOrDamagedEndsAsAReadOneWould)
{
    struct Case {
        const char *name;
        std::optional<QByteArray> bytes; // none: no file
        bool movedAside;
    };
    const Case cases[] = {
        { "missing", std::nullopt, false },
        { "empty", QByteArray(), false }, // a first start that wrote nothing yet
        { "not JSON", QByteArray("{\"reminders\":["), true },
        { "wrong shape", QByteArray(R"({"reminders":[],"moments":[]})"), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dir.path()));
        if (c.bytes)
            writeBytes(*c.bytes);
        Store &store = makeStore(std::make_shared<StatePreload>(m_file));
        const QDir folder = QFileInfo(m_file).absoluteDir();
        const QStringList aside = folder.entryList({ QStringLiteral("state.json.unreadable-*") });
        EXPECT_EQ(aside.size(), c.movedAside ? 1 : 0);
        EXPECT_EQ(store.error().has_value(), c.movedAside);
        EXPECT_EQ(store.data().onboardingComplete, false);
        // Only an empty file stays where it is, to be written over by the first save.
        EXPECT_EQ(QFileInfo::exists(m_file), c.bytes && c.bytes->isEmpty());
    }
}
