// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFileInfo>

#include "app/document/document_texts.h"
#include "store_fixture.h"

namespace
{

// Puts `text` into the document just before the first `anchor` after `after`.
QByteArray inserted(
    QByteArray json, const QByteArray &after, const QByteArray &anchor, const QByteArray &text)
{
    const qsizetype at = json.indexOf(anchor, json.indexOf(after));
    EXPECT_GE(at, 0) << anchor.constData();
    return json.insert(at, text);
}

struct BrokenRecord {
    const char *name;
    const char *list; // the list the broken record is put first in
    QByteArray record;
};

} // namespace

// A document with records that do not decode still opens with everything else: no
// onboarding, the other reminders, visits and preferences in view; the banner says how
// many records were left out and where the original is; the broken record stays in the
// document through the next save, and the copy of the original is byte for byte.
TEST_F(StoreTest, ABrokenRecordIsLeftOutAndTheRestOfTheDocumentLoads)
{
    const QByteArray visit = R"({"id":"6BA7B811-9DAD-11D1-80B4-00C04FD430C8","title":"Water",)"
                             R"("message":"Hi","date":5,"emotion":"amused","outcome":"Delivered"})";
    const QByteArray reminder
        = R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","title":"Tea","message":"",)"
          R"("symbol":"cup","minutes":30,"enabled":true,"nextFire":1e12,"emotion":"caring"})";
    const auto broken = [](QByteArray record, const QByteArray &from, const QByteArray &to) {
        return record.replace(from, to);
    };
    const BrokenRecord cases[] = {
        { "unknown emotion in the history", "activityHistory",
            broken(visit, R"("amused")", R"("grumpy")") },
        { "null title", "reminders", broken(reminder, R"("Tea")", "null") },
        { "minutes as a text", "reminders",
            broken(reminder, R"("minutes":30)", R"("minutes":"30")") },
        { "id that is not a UUID", "reminders",
            broken(reminder, "6BA7B810-9DAD-11D1-80B4-00C04FD430C8", "tea-1") },
        { "visit without a date", "moments", broken(visit, R"("date":5,)", "") },
        { "a text in the list of snoozes", "snoozes", R"("later")" },
        { "a title given twice", "reminders",
            broken(reminder, R"("title":"Tea",)", R"("title":"Tea","title":"Chai",)") },
    };
    SavedState state = readyDocument(2);
    state.preferences.name = QStringLiteral("Ann");
    Moment seen;
    seen.title = QStringLiteral("Seen");
    state.moments = { seen };
    state.activityHistory = QList<Moment> { seen };
    const QByteArray good = *state.encode();
    for (const BrokenRecord &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_dir.path()).removeRecursively();
        const QByteArray list = "\"" + QByteArray(c.list) + "\":[";
        QByteArray original = good;
        original.replace(list + "]", list + c.record + "]");
        if (original == good)
            original.replace(list, list + c.record + ",");
        ASSERT_NE(original, good);
        writeBytes(original);

        Store &store = makeStore();
        EXPECT_EQ(store.data().onboardingComplete, true);
        EXPECT_EQ(store.data().reminders.size(), 2);
        EXPECT_EQ(store.data().moments.size(), 1);
        EXPECT_EQ(store.data().activityHistory->size(), 1);
        EXPECT_EQ(store.data().preferences.name, QStringLiteral("Ann"));
        const QDir folder = QFileInfo(m_file).absoluteDir();
        const QStringList copies = folder.entryList({ QStringLiteral("state.json.original-*") });
        ASSERT_EQ(copies.size(), 1);
        const QString copy = folder.filePath(copies.first());
        EXPECT_EQ(store.error(),
            QStringLiteral("1 record of your data could not be read: it is damaged or from a "
                           "newer version. It is left out and kept in the file as it was; the "
                           "original file was copied to “%1”.")
                .arg(copy));
        QFile kept(copy);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), original);
        EXPECT_EQ(fileBytes(), original); // nothing written until a change

        ASSERT_TRUE(store.setReminderEnabled(store.data().reminders.at(0).id, false));
        EXPECT_TRUE(fileBytes().contains(c.record)) << fileBytes().constData();
        ASSERT_TRUE(onDisk());
        EXPECT_EQ(onDisk()->unread.count(), 1);
        EXPECT_EQ(folder.entryList({ QStringLiteral("state.json.unreadable-*") }), QStringList());

        // The next launch finds the same record left out, and the copy it has already.
        const std::optional<QString> said = store.error();
        EXPECT_EQ(makeStore().error(), said);
        EXPECT_EQ(folder.entryList({ QStringLiteral("state.json.original-*") }), copies);
        EXPECT_EQ(QFile(copy).size(), original.size());
    }
}

// Another program wrote the reminders twice over: the second list's records load after the
// first's, and a save writes all of them as one list.
TEST_F(StoreTest, ASecondListUnderTheSameNameAddsItsRecords)
{
    const QByteArray first = *readyDocument(3).encode();
    SavedState theirs = readyDocument(6);
    for (Reminder &reminder : theirs.reminders)
        reminder.title += QStringLiteral(" (theirs)");
    const QByteArray second = *theirs.encode();
    const qsizetype listStart = second.indexOf("\"reminders\":");
    const QByteArray list = second.mid(listStart, second.indexOf("],", listStart) + 2 - listStart);
    writeBytes(inserted(first, "", "\"moments\"", list));

    Store &store = makeStore();
    ASSERT_EQ(store.data().reminders.size(), 9);
    EXPECT_EQ(store.data().reminders.at(3).title, QStringLiteral("Reminder 1 (theirs)"));
    EXPECT_FALSE(store.error());
    ASSERT_TRUE(store.setReminderEnabled(store.data().reminders.at(0).id, false));
    EXPECT_EQ(fileBytes().count("\"reminders\""), 1);
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->reminders.size(), 9);
}

TEST_F(StoreTest, TheBannerCountsTheRecordsLeftOut)
{
    EXPECT_EQ(DocumentTexts::unreadRecordsText(
                  3, QStringLiteral("/d/state.json.original-1"), QStringLiteral("/d/state.json")),
        QStringLiteral("3 records of your data could not be read: they are damaged or from a "
                       "newer version. They are left out and kept in the file as they were; the "
                       "original file was copied to “/d/state.json.original-1”."));
    // No copy could be made: the records are still in the document itself.
    EXPECT_EQ(DocumentTexts::unreadRecordsText(2, std::nullopt, QStringLiteral("/d/state.json")),
        QStringLiteral("2 records of your data could not be read: they are damaged or from a "
                       "newer version. They are left out and kept in the file as they were, in "
                       "“/d/state.json”."));
}

// What a newer version or another tool added, at the top level, in a reminder, a visit
// and the preferences, is in the file again after the program's own next save.
TEST_F(StoreTest, UnknownMembersSurviveTheStoresSave)
{
    SavedState state = readyDocument(1);
    Moment seen;
    seen.title = QStringLiteral("Seen");
    state.moments = { seen };
    state.activityHistory = QList<Moment> { seen };
    QByteArray json = *state.encode();
    json = inserted(json, "{", "\"reminders\"", R"("futureFeature":{"on":true},)");
    json = inserted(json, "\"reminders\":[{", "\"title\"", R"("colour":"red",)");
    json = inserted(json, "\"moments\":[{", "\"date\"", R"("mood":"bright",)");
    json = inserted(json, "\"activityHistory\":[{", "\"date\"", R"("mood":"calm",)");
    json = inserted(json, "\"preferences\":{", "\"emotion\"", R"("newPref":[1,2],)");
    writeBytes(json);

    Store &store = makeStore();
    EXPECT_FALSE(store.error());
    ASSERT_TRUE(store.setReminderEnabled(store.data().reminders.at(0).id, false));
    const QByteArray saved = fileBytes();
    for (const QByteArray &member : { QByteArray(R"({"futureFeature":{"on":true},"reminders":[{)"),
             QByteArray(R"("colour":"red","title":"Reminder 1")"),
             QByteArray(R"("mood":"bright","date")"), QByteArray(R"("mood":"calm","date")"),
             QByteArray(R"("newPref":[1,2],"emotion")") })
        EXPECT_TRUE(saved.contains(member)) << member.constData() << " in " << saved.constData();
    EXPECT_EQ(onDisk()->reminders.at(0).enabled, false);
}

// Preferences that do not decode: the defaults stand in, nothing else is lost, and the
// preferences are written back as they were until the user sets one.
TEST_F(StoreTest, BrokenPreferencesGiveWayToTheDefaultsAndAreKept)
{
    SavedState state = readyDocument(2);
    state.preferences.name = QStringLiteral("Ann");
    const QByteArray original
        = state.encode()->replace(R"("emotion":"affectionate")", R"("emotion":"grumpy")");
    ASSERT_TRUE(original.contains(R"("emotion":"grumpy")"));
    writeBytes(original);

    Store &store = makeStore();
    EXPECT_EQ(store.data().onboardingComplete, true);
    EXPECT_EQ(store.data().reminders.size(), 2);
    EXPECT_EQ(store.data().preferences.name, QStringLiteral("Friend"));
    ASSERT_TRUE(store.error());
    EXPECT_TRUE(store.error()->startsWith(QStringLiteral("1 record of your data")));

    ASSERT_TRUE(store.setReminderEnabled(store.data().reminders.at(0).id, false));
    EXPECT_TRUE(fileBytes().contains(R"("name":"Ann")")) << fileBytes().constData();
    EXPECT_TRUE(fileBytes().contains(R"("emotion":"grumpy")")) << fileBytes().constData();
}

// A member of the document's own that cannot be read (the preferences given twice, a
// number beyond what it holds) costs that member alone: the reminders, visits and journal
// load without onboarding, its default stands in, the banner names it, and the next save
// writes it back as it came.
TEST_F(StoreTest, AnUnreadableMemberGivesWayToItsDefaultAndIsNamed)
{
    SavedState state = readyDocument(2);
    state.preferences.name = QStringLiteral("Ann");
    Moment seen;
    seen.title = QStringLiteral("Seen");
    state.moments = { seen };
    state.activityHistory = QList<Moment> { seen };
    JournalEntry entry;
    entry.text = QStringLiteral("A good day");
    state.journalEntries = QList<JournalEntry> { entry };
    const QByteArray good = *state.encode();
    const QByteArray zeros = "1" + QByteArray(400, '0');
    struct Case {
        const char *member;
        QByteArray json;
        int records; // kept whole
        QByteArray kept; // in the file after the next save
    };
    const Case cases[] = {
        { "preferences",
            inserted(
                good, "\"preferences\":", "\"focusMinutes\"", R"("preferences":{"name":"Bo"},)"),
            2, R"("name":"Ann")" },
        { "pauseUntil",
            inserted(good, "\"focusMinutes\"", "\"snoozes\"", "\"pauseUntil\":" + zeros + ","), 1,
            zeros },
        { "completedFocus",
            QByteArray(good).replace("\"completedFocus\":0", "\"completedFocus\":1.2e29"), 1,
            "1.2e29" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        const QByteArray member = "\"" + QByteArray(c.member) + "\"";
        ASSERT_NE(c.json, good);
        QDir(m_dir.path()).removeRecursively();
        writeBytes(c.json);

        Store &store = makeStore();
        EXPECT_EQ(store.data().onboardingComplete, true);
        EXPECT_EQ(store.data().reminders.size(), 2);
        EXPECT_EQ(store.data().moments.size(), 1);
        ASSERT_TRUE(store.data().journalEntries);
        EXPECT_EQ(store.data().journalEntries->size(), 1);
        EXPECT_EQ(store.data().unread.count(), c.records);
        const QDir folder = QFileInfo(m_file).absoluteDir();
        EXPECT_EQ(folder.entryList({ QStringLiteral("state.json.unreadable-*") }), QStringList());
        const QStringList copies = folder.entryList({ QStringLiteral("state.json.original-*") });
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(store.error(),
            DocumentTexts::unreadRecordsText(c.records, folder.filePath(copies.first()), m_file)
                .replace(QStringLiteral(" could not be read:"),
                    QStringLiteral(" could not be read (“%1”):").arg(QLatin1String(c.member))));

        ASSERT_TRUE(store.setReminderEnabled(store.data().reminders.at(0).id, false));
        EXPECT_EQ(fileBytes().count(member), c.records);
        EXPECT_TRUE(fileBytes().contains(c.kept)) << fileBytes().constData();
        ASSERT_TRUE(onDisk());
        EXPECT_FALSE(onDisk()->reminders.at(0).enabled);
    }
}
