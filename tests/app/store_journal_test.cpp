/*
 * Checks how the store saves and deletes journal entries, both in memory and in the document on
 * disk. It keeps one entry per calendar day, and a blank text removes that day's entry. It also
 * checks what stays in memory when a write fails. Each test loads a document built from
 * readyDocument(0) through storeWith. breakWrites then puts a plain file where the document's
 * folder was, so later saves fail until that file is removed.
 */
#include <QSignalSpy>

#include "store_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

class StoreJournalTest : public StoreTest
{
protected:
    // From now on every write fails: a file stands where the document's folder was.
    void breakWrites()
    {
        // This is the folder holding m_file, so removing it also deletes the loaded document:
        // after that, onDisk() sees only what a later successful save writes.
        const QString folder = QFileInfo(m_file).absolutePath();
        ASSERT_TRUE(QDir(folder).removeRecursively());
        // Opening with WriteOnly creates an empty file at the folder's path, so the store cannot
        // make the folder again while this file stands there.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    JournalEntry entry(Instant day, const QString &text) const
    {
        // Each call gets a new id, so two entries on the same day can still be told apart by id.
        return JournalEntry { .id = QUuid::createUuid(), .day = day, .text = text };
    }
};

TEST_F(StoreJournalTest, SavingWritesOneEntryPerDayAndClearsAnOldError)
{
    const JournalEntry first = entry(local(2025, 6, 10, 8, 0), u"morning"_s);
    const JournalEntry second = entry(local(2025, 6, 10, 21, 0), u"evening"_s);
    const JournalEntry other = entry(local(2025, 6, 9, 12, 0), u"yesterday"_s);
    SavedState state = readyDocument(0);
    state.journalEntries = QList<JournalEntry> { first, other, second };
    Store &store = storeWith(state);
    // The error is set first so the test can show that a successful save clears it, even though
    // the error has nothing to do with the journal.
    store.setError(u"an unrelated failure"_s);

    // Midnight of June 10 matches both the 8:00 and the 21:00 entries. After the save, June 10
    // keeps one entry with the id of the first one, and the text is stored exactly as given,
    // spaces and newlines included.
    EXPECT_TRUE(store.saveJournalEntry(local(2025, 6, 10, 0, 0), u"  one\n\n"_s));
    EXPECT_FALSE(store.error());
    ASSERT_TRUE(onDisk());
    const QList<JournalEntry> saved = onDisk()->journalEntries.value();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved.at(0).text, u"yesterday"_s);
    EXPECT_EQ(saved.at(1).id, first.id);
    EXPECT_EQ(saved.at(1).text, u"  one\n\n"_s);

    // A blank save removes the day's entry; the list stays, even empty.
    EXPECT_TRUE(store.saveJournalEntry(local(2025, 6, 9, 0, 0), u" \n"_s));
    EXPECT_TRUE(store.saveJournalEntry(local(2025, 6, 10, 0, 0), u""_s));
    ASSERT_TRUE(onDisk()->journalEntries);
    EXPECT_TRUE(onDisk()->journalEntries->isEmpty());
}

TEST_F(StoreJournalTest, AFailedSaveKeepsTheEntryInMemoryWithTheError)
{
    Store &store = storeWith(readyDocument(0));
    breakWrites();
    QSignalSpy published(&store, &Store::dataChanged);
    // The save returns false, but the entry stays in memory and dataChanged is still emitted.
    EXPECT_FALSE(store.saveJournalEntry(local(2025, 6, 10, 0, 0), u"kept"_s));
    ASSERT_TRUE(store.error());
    EXPECT_TRUE(store.error()->startsWith(u"Changes couldn’t be saved: "_s));
    ASSERT_TRUE(store.data().journalEntries);
    EXPECT_EQ(store.data().journalEntries->size(), 1);
    EXPECT_GE(published.count(), 1);
}

TEST_F(StoreJournalTest, AFailedDeletionPutsTheEntryBack)
{
    const JournalEntry a = entry(local(2025, 6, 10, 8, 0), u"a"_s);
    const JournalEntry b = entry(local(2025, 6, 10, 8, 0), u"b"_s);
    SavedState state = readyDocument(0);
    state.journalEntries = QList<JournalEntry> { a, b };
    Store &store = storeWith(state);

    breakWrites();
    // A deletion that fails to save puts the entry back in its old place, in front of b.
    EXPECT_FALSE(store.deleteJournalEntry(a.id));
    EXPECT_TRUE(store.error());
    ASSERT_EQ(store.data().journalEntries->size(), 2);
    EXPECT_EQ(store.data().journalEntries->first().id, a.id);

    // Writable again: only the entry with that id goes, not its day.
    QFile::remove(QFileInfo(m_file).absolutePath());
    // a and b share a day, which shows that deletion goes by id and not by day.
    EXPECT_TRUE(store.deleteJournalEntry(a.id));
    EXPECT_FALSE(store.error());
    ASSERT_EQ(onDisk()->journalEntries->size(), 1);
    EXPECT_EQ(onDisk()->journalEntries->first().id, b.id);

    // A document without the list: nothing to remove, and the list stays absent.
    SavedState bare = readyDocument(0);
    // A new store over the same file, loaded from a document that has no journal list at all.
    Store &other = storeWith(bare);
    EXPECT_TRUE(other.deleteJournalEntry(b.id));
    EXPECT_FALSE(other.data().journalEntries);
}

} // namespace
