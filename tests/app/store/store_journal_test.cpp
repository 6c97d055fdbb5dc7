// SPDX-License-Identifier: GPL-3.0-or-later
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
        // Deleting the folder and then creating an empty file at its path makes every later write
        // under that path fail, since a file cannot hold children. Tests undo this with
        // QFile::remove on the same path, and the next save then succeeds.
        const QString folder = QFileInfo(m_file).absolutePath();
        ASSERT_TRUE(QDir(folder).removeRecursively());
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    // Each call draws a fresh random id, so two entries with the same day and text still differ,
    // and deletion by id can be checked apart from the day.
    JournalEntry entry(Instant day, const QString &text) const
    {
        return JournalEntry { .id = QUuid::createUuid(), .day = day, .text = text };
    }
};

TEST_F(StoreJournalTest, SavingWritesOneEntryPerDayAndClearsAnOldError)
{
    // first and second fall on the same day at different hours, and other falls on the previous
    // day. Saving for that day's start must merge first and second into one entry that keeps
    // first's id.
    const JournalEntry first = entry(local(2025, 6, 10, 8, 0), u"morning"_s);
    const JournalEntry second = entry(local(2025, 6, 10, 21, 0), u"evening"_s);
    const JournalEntry other = entry(local(2025, 6, 9, 12, 0), u"yesterday"_s);
    SavedState state = readyDocument(0);
    state.journalEntries = QList<JournalEntry> { first, other, second };
    Store &store = storeWith(state);
    // An error set before the save must be cleared by a save that succeeds, even when the error
    // has nothing to do with the journal.
    store.setError(u"an unrelated failure"_s);

    // The text is stored exactly as given, with its leading spaces and trailing newlines kept. As
    // the saves below show, only a text that is blank after trimming whitespace counts as a
    // removal.
    EXPECT_TRUE(store.saveJournalEntry(local(2025, 6, 10, 0, 0), u"  one\n\n"_s).ok());
    EXPECT_FALSE(store.error());
    ASSERT_TRUE(onDisk());
    const QList<JournalEntry> saved = onDisk()->journalEntries.value();
    // Three entries go in and two come out, because the two same-day entries become one. The
    // earlier day comes first, followed by the updated entry.
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved.at(0).text, u"yesterday"_s);
    EXPECT_EQ(saved.at(1).id, first.id);
    EXPECT_EQ(saved.at(1).text, u"  one\n\n"_s);

    // A blank save removes the day's entry; the list stays, even empty.
    EXPECT_TRUE(store.saveJournalEntry(local(2025, 6, 9, 0, 0), u" \n"_s).ok());
    // Once both days are cleared, journalEntries is still present but empty. A document that never
    // had the list keeps it absent instead, as the deletion test shows.
    EXPECT_TRUE(store.saveJournalEntry(local(2025, 6, 10, 0, 0), u""_s).ok());
    ASSERT_TRUE(onDisk()->journalEntries);
    EXPECT_TRUE(onDisk()->journalEntries->isEmpty());
}

TEST_F(StoreJournalTest, AFailedSaveKeepsTheEntryInMemoryWithTheError)
{
    // storeWith writes the document first, so breaking writes afterwards leaves the starting state
    // on disk and makes only the journal save fail.
    Store &store = storeWith(readyDocument(0));
    breakWrites();
    // The spy is attached before the failing save. At least one dataChanged must be counted, so
    // views still learn of the entry that is kept in memory.
    QSignalSpy published(&store, &Store::dataChanged);
    EXPECT_FALSE(store.saveJournalEntry(local(2025, 6, 10, 0, 0), u"kept"_s).ok());
    ASSERT_TRUE(store.error());
    EXPECT_TRUE(store.error()->startsWith(u"Changes couldn’t be saved"_s));
    ASSERT_TRUE(store.data().journalEntries);
    // The entry stays in memory even though the disk write failed.
    EXPECT_EQ(store.data().journalEntries->size(), 1);
    EXPECT_GE(published.count(), 1);
}

TEST_F(StoreJournalTest, AFailedDeletionPutsTheEntryBack)
{
    // a and b share the same instant, so a deletion must select by id and not by day.
    const JournalEntry a = entry(local(2025, 6, 10, 8, 0), u"a"_s);
    const JournalEntry b = entry(local(2025, 6, 10, 8, 0), u"b"_s);
    SavedState state = readyDocument(0);
    state.journalEntries = QList<JournalEntry> { a, b };
    Store &store = storeWith(state);

    breakWrites();
    // When the write fails, the removed entry is put back at its old position: the list still has
    // two entries and a is first.
    EXPECT_FALSE(store.deleteJournalEntry(a.id).ok());
    EXPECT_TRUE(store.error());
    ASSERT_EQ(store.data().journalEntries->size(), 2);
    EXPECT_EQ(store.data().journalEntries->first().id, a.id);

    // Writable again: only the entry with that id goes, not its day.
    QFile::remove(QFileInfo(m_file).absolutePath());
    // The folder was removed recursively earlier, so this successful save also shows that the save
    // creates the folder again.
    EXPECT_TRUE(store.deleteJournalEntry(a.id).ok());
    EXPECT_FALSE(store.error());
    ASSERT_EQ(onDisk()->journalEntries->size(), 1);
    EXPECT_EQ(onDisk()->journalEntries->first().id, b.id);

    // A document without the list: nothing to remove, and the list stays absent.
    SavedState bare = readyDocument(0);
    Store &other = storeWith(bare);
    // Deleting an unknown id when there is no list succeeds and does not create an empty list.
    EXPECT_TRUE(other.deleteJournalEntry(b.id).ok());
    EXPECT_FALSE(other.data().journalEntries);
}

} // namespace

namespace
{

class StoreJournalDraftsTest : public StoreJournalTest
{
protected:
    // The path comes from Store::journalDraftsFile. The first drafts test checks that it is
    // journal-drafts.json in the document's folder.
    QString draftsFile() const { return Store::journalDraftsFile(m_file); }
    QByteArray draftsBytes() const
    {
        QFile in(draftsFile());
        // Returns empty bytes when the file cannot be opened, so a missing file looks the same as
        // an empty one.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    void writeDrafts(const QByteArray &bytes)
    {
        // Creates the folder first, because drafts can be written before any document exists
        // there.
        QDir().mkpath(QFileInfo(draftsFile()).absolutePath());
        QFile out(draftsFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QStringList keptAside() const
    {
        // Copies kept aside take the drafts file name plus ".unreadable-" and a suffix; the
        // pattern matches any suffix.
        return QFileInfo(draftsFile())
            .dir()
            .entryList({ u"journal-drafts.json.unreadable-*"_s }, QDir::Files);
    }
};

} // namespace

// What the Journal page keeps goes beside the document at the next tick or save (the
// quit saves), comes back in the next run, and the file goes once nothing is unsaved.
TEST_F(StoreJournalDraftsTest, KeptTextsAreWrittenByTheNextTickOrSaveAndComeBackNextRun)
{
    const Instant today = *m_calendar.startOfDay(m_clock->now());
    // The second draft is one day (86400 seconds) before today's start, so more than one day is
    // carried across a restart.
    const QMap<Instant, QString> drafts { { today, u"half a thought"_s },
        { today - 86400, u"yesterday “quoted”\n\n"_s } };
    enum class Then { tick, save };
    // The same checks run twice: once flushed by tick() and once by save().
    for (const Then then : { Then::tick, Then::save }) {
        // Removes the file left by the previous pass, so the existence checks that follow belong
        // to this pass.
        QFile::remove(draftsFile());
        Store &store = storeWith(readyDocument(0));
        EXPECT_EQ(Store::journalDraftsFile(m_file),
            QFileInfo(m_file).dir().filePath(u"journal-drafts.json"_s));
        store.keepJournalDrafts(drafts);
        EXPECT_FALSE(QFile::exists(draftsFile())); // each keystroke does not write
        if (then == Then::tick)
            store.tick();
        else
            store.save();
        ASSERT_TRUE(QFile::exists(draftsFile()));
        // Neither the group nor the others read bit may be set on the drafts file.
        EXPECT_FALSE(QFile::permissions(draftsFile())
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther)); // as private as the document
        // Destroying the store ends the run, so makeStore loads from disk as a new run would.
        m_store.reset();

        Store &next = makeStore();
        EXPECT_EQ(next.journalDrafts(), drafts);
        EXPECT_FALSE(next.error());
        // Keeping an empty map and then ticking deletes the drafts file instead of writing an
        // empty one.
        next.keepJournalDrafts({});
        next.tick();
        EXPECT_FALSE(QFile::exists(draftsFile()));
        m_store.reset();
        EXPECT_TRUE(makeStore().journalDrafts().isEmpty());
    }
}

// A drafts file that cannot be read is kept aside, named in the banner, and never
// overwritten; the document and the rest of the run go on.
TEST_F(StoreJournalDraftsTest, AnUnreadableDraftsFileIsKeptAsideAndSaid)
{
    // Each case must be rejected whole: text that is not JSON, a top-level array, a day given as a
    // string, a numeric day of 1e300, and a text given as a number.
    const QByteArray cases[] = {
        "not json",
        "[]",
        R"({"drafts":[{"day":"yesterday","text":"x"}]})",
        R"({"drafts":[{"day":1e300,"text":"x"}]})",
        R"({"drafts":[{"day":1,"text":2}]})",
    };
    for (const QByteArray &bytes : cases) {
        // Clears the copies kept aside by the previous case, so the count of exactly one belongs
        // to this case.
        for (const QString &old : keptAside())
            QFile::remove(QFileInfo(draftsFile()).dir().filePath(old));
        writeDocument(readyDocument(0));
        writeDrafts(bytes);
        Store &store = makeStore();
        EXPECT_TRUE(store.journalDrafts().isEmpty()) << bytes.constData();
        ASSERT_EQ(keptAside().size(), 1) << bytes.constData();
        ASSERT_TRUE(store.error()) << bytes.constData();
        EXPECT_TRUE(store.error()->startsWith(u"Your unsaved journal text could not be read."_s));
        EXPECT_TRUE(store.error()->contains(keptAside().first()));
        QFile aside(QFileInfo(draftsFile()).dir().filePath(keptAside().first()));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        // The copy kept aside holds the original bytes unchanged.
        EXPECT_EQ(aside.readAll(), bytes);

        // A new draft followed by a tick writes the drafts file again, while the copy kept aside
        // stays the only one. The move aside happens once, at load.
        store.keepJournalDrafts({ { *m_calendar.startOfDay(m_clock->now()), u"new"_s } });
        store.tick();
        EXPECT_EQ(keptAside().size(), 1);
        EXPECT_TRUE(draftsBytes().contains("new"));
    }
}

TEST_F(StoreJournalDraftsTest, AFailedDraftsWriteIsSaidAndTriedAgain)
{
    Store &store = storeWith(readyDocument(0));
    breakWrites();
    store.keepJournalDrafts({ { *m_calendar.startOfDay(m_clock->now()), u"kept"_s } });
    // The tick tries the pending drafts write, fails, and sets the usual failed-save banner.
    store.tick();
    ASSERT_TRUE(store.error());
    EXPECT_TRUE(store.error()->startsWith(u"Changes couldn’t be saved"_s));

    QFile::remove(QFileInfo(m_file).absolutePath());
    // With the path free and the banner cleared, the still-pending drafts are written on the next
    // tick, and success leaves no banner.
    store.setError(std::nullopt);
    store.tick();
    EXPECT_FALSE(store.error());
    EXPECT_TRUE(draftsBytes().contains("kept"));
}

// A full disk under the drafts: tried again after a growing pause, said once, a Dismiss
// holds while the tries go on, and a banner that says something else is never replaced.
TEST_F(StoreJournalDraftsTest, AFailingDraftsWriteBacksOffAndNeverTakesTheBannerBack)
{
    for (const bool otherMessage : { false, true }) {
        SCOPED_TRACE(otherMessage ? "another message showing" : "nothing showing");
        QFile::remove(draftsFile());
        Store &store = storeWith(readyDocument(0));
        int writes = 0;
        // The folder-sync hook always fails with a full-disk error, so writes counts every attempt
        // to write the drafts file.
        m_folderSync = [&](const QString &) -> Result<void> {
            ++writes;
            return Failure::fileSystem(u"No space left on device"_s);
        };
        const QString other = u"Another program changed your data."_s;
        if (otherMessage)
            store.setError(other);
        store.keepJournalDrafts({ { *m_calendar.startOfDay(m_clock->now()), u"kept"_s } });
        QList<int> tries;
        int bannerChanges = 0;
        QObject::connect(&store, &Store::errorChanged, [&] { ++bannerChanges; });
        // Over 12 ticks, attempts happen at ticks 1, 2, 4 and 8, because the gap doubles after
        // each failure.
        for (int tick = 1; tick <= 12; ++tick) {
            const int before = writes;
            store.tick();
            if (writes != before)
                tries.append(tick);
            // The banner set by the first failure is still showing at tick 2. It is dismissed
            // there, and the later failures at ticks 4 and 8 must not bring it back.
            if (tick == 2 && !otherMessage) {
                EXPECT_EQ(store.error(),
                    u"Changes couldn’t be saved to “%1”: no space left on device. Your last "
                    "saved data is unchanged."_s.arg(draftsFile()));
                store.setError(std::nullopt); // Dismiss
            }
        }
        EXPECT_EQ(tries, (QList<int> { 1, 2, 4, 8 }));
        EXPECT_EQ(store.error(), otherMessage ? std::optional(other) : std::nullopt);
        // Without another message, two changes happen: the banner is set once and dismissed once.
        // When another message is showing, it is never replaced, so there are no changes.
        EXPECT_EQ(bannerChanges, otherMessage ? 0 : 2); // said once, dismissed once
        // Clears the failing hook before the next pass.
        m_folderSync = nullptr;
        m_store.reset();
    }
}

// What is not a file in the drafts' place is left as it is and said; the document saves.
TEST_F(StoreJournalDraftsTest, AFolderInTheDraftsPlaceIsLeftAsItIs)
{
    writeDocument(readyDocument(0));
    // A folder is created at the drafts file's own path before the store loads.
    ASSERT_TRUE(QDir().mkpath(draftsFile()));
    Store &store = makeStore();
    // The banner names the path and says drafts will be held in memory only.
    EXPECT_EQ(store.error(),
        u"“%1” is a folder, not a file: Kelvo leaves it as it is and keeps your unsaved "
        "journal text only while it runs."_s.arg(draftsFile()));
    store.keepJournalDrafts({ { *m_calendar.startOfDay(m_clock->now()), u"kept"_s } });
    // Starting a focus changes the document, so the tick has a document save to do as well as the
    // drafts write.
    store.startFocus(25);
    store.tick();
    EXPECT_TRUE(QFileInfo(draftsFile()).isDir());
    // The folder is left untouched, and focusEnd on disk shows the document still saved.
    EXPECT_TRUE(onDisk()->focusEnd);
}
