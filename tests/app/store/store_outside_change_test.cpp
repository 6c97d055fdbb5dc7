// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <optional>

#include "app/document/document_texts.h"
#include "rename_over.h"
#include "store_fixture.h"
#include "titled_reminder.h"

namespace
{

// How another program puts its document where Kelvo's is.
enum class Replace {
    rename, // a sync tool or an editor writing a new file and renaming it over
    inPlace, // an editor writing into the same file
};

void replaceFile(const QString &file, const QByteArray &bytes, Replace how)
{
    if (how == Replace::rename) {
        renameOver(file, bytes);
    } else {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
}

} // namespace

class StoreOutsideChangeTest : public StoreTest
{
protected:
    QStringList keptAside() const
    {
        return QDir(QFileInfo(m_file).absolutePath())
            .entryList({ QStringLiteral("state.json.outside-*") }, QDir::Files);
    }
    QByteArray keptBytes() const
    {
        QFile in(QDir(QFileInfo(m_file).absolutePath()).filePath(keptAside().value(0)));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

// The next save after another program replaced the document takes in what it changed
// and writes the store's own change on top.
TEST_F(StoreOutsideChangeTest, AnOutsideChangeIsTakenInAndTheStoresOwnChangeWrittenOnTop)
{
    SavedState document = readyDocument(0);
    document.reminders.append(titledReminder(QStringLiteral("Drink water"), m_clock->now() + 600));
    Store &store = storeWith(document);
    store.startFocus(25); // a first save of the store's own

    SavedState outside = *onDisk();
    outside.reminders.append(titledReminder(QStringLiteral("Stretch"), m_clock->now() + 900));
    outside.preferences.quietEnabled = !outside.preferences.quietEnabled;
    replaceFile(m_file, *outside.encode(), Replace::rename);

    store.setReminderEnabled(store.data().reminders.first().id, false);
    ASSERT_TRUE(onDisk());
    const SavedState saved = *onDisk();
    ASSERT_EQ(saved.reminders.size(), 2);
    EXPECT_EQ(saved.reminders.at(0).title, QStringLiteral("Drink water"));
    EXPECT_FALSE(saved.reminders.at(0).enabled);
    EXPECT_EQ(saved.reminders.at(1).title, QStringLiteral("Stretch"));
    EXPECT_EQ(saved.preferences.quietEnabled, outside.preferences.quietEnabled);
    EXPECT_TRUE(saved.focusEnd);
    // What the pages show is what was saved.
    EXPECT_EQ(store.data().reminders.size(), 2);
    EXPECT_FALSE(store.error());
    EXPECT_TRUE(keptAside().isEmpty());

    // The store's own writes are no outside change, and a second one merges as well,
    // written into the file itself: what was on disk before it is still known.
    store.stopFocus();
    outside = *onDisk();
    outside.reminders.removeFirst();
    replaceFile(m_file, *outside.encode(), Replace::inPlace);
    store.startFocus(10);
    ASSERT_EQ(onDisk()->reminders.size(), 1);
    EXPECT_EQ(onDisk()->reminders.first().title, QStringLiteral("Stretch"));
    EXPECT_TRUE(onDisk()->focusEnd);
    EXPECT_TRUE(keptAside().isEmpty());
}

// The document read at launch, by the worker as the application does or by the store
// itself, is what the first save merges from.
TEST_F(StoreOutsideChangeTest, TheFirstSaveMergesFromTheDocumentReadAtLaunch)
{
    for (const bool preloaded : { true, false }) {
        SCOPED_TRACE(preloaded ? "read by the worker" : "read by the store");
        QFile::remove(m_file);
        writeDocument(readyDocument(0));
        Store &store = makeStore(preloaded ? std::make_shared<StatePreload>(m_file) : nullptr);

        SavedState outside = *onDisk();
        outside.reminders.append(titledReminder(QStringLiteral("Stretch"), m_clock->now() + 900));
        replaceFile(m_file, *outside.encode(), Replace::rename);
        store.startFocus(25);

        ASSERT_TRUE(onDisk());
        ASSERT_EQ(onDisk()->reminders.size(), 1);
        EXPECT_TRUE(onDisk()->focusEnd);
        EXPECT_FALSE(store.error());
        EXPECT_TRUE(keptAside().isEmpty());
    }
}

// What cannot be taken in is kept whole beside the document, and the banner says where.
TEST_F(StoreOutsideChangeTest, AnOutsideDocumentThatCannotBeTakenInIsKeptAsideWhole)
{
    struct Case {
        const char *name;
        Replace how;
        std::function<QByteArray(SavedState)> outside;
        DocumentFile::OutsideChange change;
    };
    const auto louder = [](SavedState state) {
        state.preferences.soundVolume = 0.2;
        return *state.encode();
    };
    const Case cases[] = {
        { "both changed one thing", Replace::rename, louder,
            DocumentFile::OutsideChange::conflicting },
        { "both changed one thing, written in place", Replace::inPlace, louder,
            DocumentFile::OutsideChange::conflicting },
        { "not a document", Replace::rename,
            [](SavedState) { return QByteArray("{\"reminders\": [tru"); },
            DocumentFile::OutsideChange::unreadable },
        { "not JSON at all", Replace::inPlace,
            [](SavedState) { return QByteArray("\x00\xff\x10 binary", 10); },
            DocumentFile::OutsideChange::unreadable },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        for (const QString &kept : keptAside())
            QFile::remove(QDir(QFileInfo(m_file).absolutePath()).filePath(kept));
        QFile::remove(m_file);
        Store &store = storeWith(readyDocument(0));
        store.startFocus(25);
        const QByteArray outside = test.outside(*onDisk());
        replaceFile(m_file, outside, test.how);

        store.setSoundVolume(0.9);
        ASSERT_EQ(keptAside().size(), 1);
        EXPECT_EQ(keptBytes(), outside);
        ASSERT_TRUE(onDisk());
        EXPECT_EQ(onDisk()->preferences.soundVolume, 0.9);
        EXPECT_TRUE(onDisk()->focusEnd);
        const QString keptAs = QDir(QFileInfo(m_file).absolutePath()).filePath(keptAside().first());
        EXPECT_EQ(store.error(), DocumentTexts::outsideChangeText(m_file, keptAs, test.change, 1));
    }
}

// A document removed by another program leaves nothing to keep: the next save writes.
TEST_F(StoreOutsideChangeTest, ARemovedDocumentIsWrittenAgain)
{
    Store &store = storeWith(readyDocument(0));
    store.startFocus(25);
    QFile::remove(m_file);
    store.stopFocus();
    ASSERT_TRUE(onDisk());
    EXPECT_FALSE(onDisk()->focusEnd);
    EXPECT_FALSE(store.error());
    EXPECT_TRUE(keptAside().isEmpty());
}

// Another program's write that lands while a save is under way, just before its file goes
// into place, is taken in or kept aside like one found before the save, and said.
TEST_F(StoreOutsideChangeTest, AnOutsideWriteDuringASaveIsTakenInOrKeptAsideAndSaid)
{
    for (const bool readable : { true, false }) {
        SCOPED_TRACE(readable ? "a document" : "not a document");
        for (const QString &kept : keptAside())
            QFile::remove(QDir(QFileInfo(m_file).absolutePath()).filePath(kept));
        QFile::remove(m_file);
        Store &store = storeWith(readyDocument(0));
        store.startFocus(25);
        SavedState theirs = *onDisk();
        theirs.reminders.append(titledReminder(QStringLiteral("Stretch"), m_clock->now() + 900));
        const QByteArray outside = readable ? *theirs.encode() : QByteArray("{\"remin");
        m_beforeReplace = [&] { replaceFile(m_file, outside, Replace::rename); };

        store.setSoundVolume(0.9);
        EXPECT_FALSE(m_beforeReplace);
        ASSERT_TRUE(onDisk());
        EXPECT_EQ(onDisk()->preferences.soundVolume, 0.9);
        EXPECT_TRUE(onDisk()->focusEnd);
        if (readable) {
            ASSERT_EQ(onDisk()->reminders.size(), 1);
            EXPECT_EQ(store.data().reminders.size(), 1);
            EXPECT_FALSE(store.error());
            EXPECT_TRUE(keptAside().isEmpty());
        } else {
            ASSERT_EQ(keptAside().size(), 1);
            EXPECT_EQ(keptBytes(), outside);
            const QString keptAs
                = QDir(QFileInfo(m_file).absolutePath()).filePath(keptAside().first());
            EXPECT_EQ(store.error(),
                DocumentTexts::outsideChangeText(
                    m_file, keptAs, DocumentFile::OutsideChange::unreadable, 1));
        }
    }
}
