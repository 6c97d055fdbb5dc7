// SPDX-License-Identifier: GPL-3.0-or-later
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "model/document/saved_state.h"
#include "model/json/json_tree.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Holds the seven preference keys a document must carry. FirstRunDocumentHasExactlyEightKeys
// expects a fresh document to write exactly this object, so it also stands for the default
// preferences as they are written.
QJsonObject minimalPreferences()
{
    return QJsonObject { { "name", "Friend" }, { "emotion", "affectionate" },
        { "quietEnabled", true }, { "quietStart", 22 }, { "quietEnd", 8 }, { "sound", false },
        { "companionEnabled", true } };
}

// A document with six members and empty lists. DocumentWithOnlyTheRequiredKeysLoads shows it
// loads, and the refusal tests remove one member from it at a time. Other tests start from it and
// add records, so a change here moves the baseline of every table below.
QJsonObject minimalDocument()
{
    return QJsonObject { { "reminders", QJsonArray() }, { "moments", QJsonArray() },
        { "preferences", minimalPreferences() }, { "focusMinutes", 25 },
        { "snoozes", QJsonArray() }, { "completedFocus", 0 } };
}

// A reminder with eight keys and an upper-case id. It is the "good" record of the reminder cases,
// and RecordsMadeWithDefaultsWriteOnlyTheirRequiredKeys expects a default reminder to write the
// same number of keys.
QJsonObject reminderObject()
{
    return QJsonObject { { "id", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8" }, { "title", "Water" },
        { "message", "" }, { "symbol", "bell" }, { "minutes", 30 }, { "enabled", true },
        { "nextFire", 100.5 }, { "emotion", "caring" } };
}

// Its id is lower-case while the reminder's is upper-case, so the tables below always feed the
// decoder both spellings of a UUID.
QJsonObject momentObject()
{
    return QJsonObject { { "id", "6ba7b811-9dad-11d1-80b4-00c04fd430c8" }, { "title", "Water" },
        { "message", "Hi" }, { "date", 5 }, { "emotion", "amused" }, { "outcome", "Delivered" } };
}

// The object goes through Qt's compact serializer and then through the program's own decoder, so
// the decoder always works on bytes. A QJsonObject holds each key once, so duplicate-key cases
// cannot be built here and are made by editing bytes instead.
Result<SavedState> decodeObject(const QJsonObject &object)
{
    return SavedState::decode(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject encodedObject(const SavedState &state)
{
    // EXPECT_TRUE records a failure but lets the test go on. On a failed encode an empty array is
    // parsed, which gives an empty object, so later comparisons fail instead of reading an unset
    // value.
    const Result<QByteArray> bytes = state.encode();
    EXPECT_TRUE(bytes.ok());
    return QJsonDocument::fromJson(bytes.ok() ? bytes.value() : QByteArray()).object();
}

// Replaces the value at a path such as {"reminders", 0, "minutes"}; an undefined value
// removes the key.
using Edit = std::function<void(QJsonObject &)>;

// Key and value are captured by copy, so the Edit can sit in a case table and be applied to a
// fresh document on each pass. QJsonValue::Undefined marks removal because JSON itself has no such
// value.
Edit setIn(QString key, QJsonValue value)
{
    return [=](QJsonObject &doc) {
        if (value.isUndefined())
            doc.remove(key);
        else
            doc[key] = value;
    };
}

// Edits one key inside a member object. If the outer member is missing, toObject yields an empty
// object, so the edit creates the member with just that key.
Edit setInObject(QString outer, QString key, QJsonValue value)
{
    return [=](QJsonObject &doc) {
        // toObject returns a copy, and Qt's JSON types are values, so the change has no effect
        // until the inner object is assigned back below.
        QJsonObject inner = doc[outer].toObject();
        if (value.isUndefined())
            inner.remove(key);
        else
            inner[key] = value;
        doc[outer] = inner;
    };
}

} // namespace

TEST(DocumentCodec, DocumentWithOnlyTheRequiredKeysLoads)
{
    const Result<SavedState> state = decodeObject(minimalDocument());
    ASSERT_TRUE(state.ok());
    EXPECT_TRUE(state->reminders.isEmpty());
    EXPECT_EQ(state->focusMinutes, 25);
    EXPECT_EQ(state->completedFocus, 0);
    // With only the required keys, every optional member of the state must load as absent, not as
    // an empty list or a zero.
    EXPECT_FALSE(state->activityHistory || state->focusEnd || state->focusStarted
        || state->pauseUntil || state->presenting || state->dailyPriorities || state->journalEntries
        || state->wellbeingCheckIns || state->sleepIntervals || state->sleepStarted
        || state->idleBreaks || state->superpowers || state->defaultReminderVersion);
    // Unlike a new document, a loaded one without the key has finished onboarding.
    EXPECT_EQ(state->onboardingComplete, true);
    // The optional preference fields also stay absent when the preferences object carries only its
    // required keys.
    EXPECT_FALSE(state->preferences.language || state->preferences.soundVolume
        || state->preferences.animateCharacter || state->preferences.audioMode);
}

// Pairs a label that is printed on failure with the edit that breaks one member of a valid
// document.
struct BrokenCase {
    const char *name;
    Edit edit;
};

// A required member that is missing: there is nothing of it to keep.
TEST(DocumentCodec, AMissingRequiredMemberFailsTheWholeDocument)
{
    // Each case removes one required top-level member. Unlike a bad value, a missing member has no
    // bytes to carry, so the whole decode is refused.
    const BrokenCase cases[] = {
        { "completedFocus missing", setIn("completedFocus", QJsonValue::Undefined) },
        { "snoozes missing", setIn("snoozes", QJsonValue::Undefined) },
        { "preferences missing", setIn("preferences", QJsonValue::Undefined) },
        { "reminders missing", setIn("reminders", QJsonValue::Undefined) },
    };
    for (const BrokenCase &c : cases) {
        QJsonObject doc = minimalDocument();
        // Checks the untouched document first, so a refusal after the edit can only come from the
        // edit.
        ASSERT_TRUE(decodeObject(doc).ok()) << c.name;
        c.edit(doc);
        const Result<SavedState> refused = decodeObject(doc);
        ASSERT_FALSE(refused.ok()) << c.name;
        // A refusal must always come with a reason a person can read.
        EXPECT_FALSE(refused.failure().reason.isEmpty()) << c.name;
    }
}

// Any member that is there but cannot be read costs only itself, by one rule: given twice
// (two valid values included), of the wrong type or beyond what it holds, required or
// optional. The rest loads, its default stands in (absent for an optional one), it is
// named among the members kept, and the next save writes the document as it came.
TEST(DocumentCodec, EveryBadMemberCostsOnlyItself)
{
    // The state is built in code and encoded by the program, so each "from" pattern below matches
    // the writer's exact spelling. Each case then edits those bytes by text replacement.
    SavedState state;
    Reminder water;
    water.title = u"Water"_s;
    state.reminders = { water };
    state.focusMinutes = 30;
    state.completedFocus = 2;
    state.pauseUntil = Instant { 100 };
    state.presenting = true;
    state.onboardingComplete = true;
    Moment moment;
    moment.title = u"Hi"_s;
    moment.message = u"Hi"_s;
    state.moments = { moment };
    state.superpowers = SuperpowerState();
    const QByteArray written = *state.encode();
    // The digit "1" followed by 399 zeros is 10^399, far above the largest double (about 1.8e308).
    // It is a number JSON allows that no double can hold.
    const QByteArray digits400 = "1" + QByteArray(399, '0');
    struct Case {
        const char *name;
        QByteArray from;
        QByteArray to;
        const char *member;
    };
    // Duplicates are one case even when both values are valid or equal, as with completedFocus.
    // defaultReminderVersion is not set in the state, so its case adds it right after
    // onboardingComplete instead of replacing it.
    const Case cases[] = {
        { "focusMinutes twice", "\"focusMinutes\":30", "\"focusMinutes\":30,\"focusMinutes\":40",
            "focusMinutes" },
        { "completedFocus twice, the same", "\"completedFocus\":2",
            "\"completedFocus\":2,\"completedFocus\":2", "completedFocus" },
        { "pauseUntil twice", "\"pauseUntil\":100", "\"pauseUntil\":100,\"pauseUntil\":200",
            "pauseUntil" },
        { "onboardingComplete twice", "\"onboardingComplete\":true",
            "\"onboardingComplete\":true,\"onboardingComplete\":false", "onboardingComplete" },
        { "pauseUntil a text", "\"pauseUntil\":100", "\"pauseUntil\":\"tomorrow\"", "pauseUntil" },
        { "presenting 400 digits", "\"presenting\":true", "\"presenting\":" + digits400,
            "presenting" },
        { "focusMinutes 400 digits", "\"focusMinutes\":30", "\"focusMinutes\":" + digits400,
            "focusMinutes" },
        { "focusMinutes a text", "\"focusMinutes\":30", "\"focusMinutes\":\"30\"", "focusMinutes" },
        { "focusMinutes 25.5", "\"focusMinutes\":30", "\"focusMinutes\":25.5", "focusMinutes" },
        { "presenting a number", "\"presenting\":true", "\"presenting\":1", "presenting" },
        { "snoozes an object", "\"snoozes\":[]", "\"snoozes\":{}", "snoozes" },
        { "snoozes null", "\"snoozes\":[]", "\"snoozes\":null", "snoozes" },
        { "superpowers a text",
            "\"superpowers\":{\"settings\":{},\"mealDays\":{},\"batteryWarned\":false}",
            "\"superpowers\":\"on\"", "superpowers" },
        { "defaultReminderVersion a text", "\"onboardingComplete\":true",
            "\"onboardingComplete\":true,\"defaultReminderVersion\":\"3\"",
            "defaultReminderVersion" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the table against writer changes. If a pattern no longer appears, the replace
        // would do nothing and the case would pass without testing anything.
        ASSERT_TRUE(written.contains(c.from)) << written.constData();
        // QByteArray::replace edits in place, so it runs on a copy, which leaves written whole for
        // the next case.
        const QByteArray json = QByteArray(written).replace(c.from, c.to);
        const Result<SavedState> decoded = SavedState::decode(json);
        ASSERT_TRUE(decoded.ok()) << decoded.failure().reason.toStdString();
        // Exactly one member, the edited one, is reported as kept unread. Nothing else in the
        // document is affected.
        EXPECT_EQ(decoded->unread.members(), QStringList { QLatin1String(c.member) });
        EXPECT_EQ(decoded->reminders.size(), 1);
        // Its default in its place, every other member as it was.
        const auto is = [&c](const char *name) { return std::strcmp(c.member, name) == 0; };
        // The fallbacks are 25 focus minutes and 0 completed sessions, matching the values in
        // minimalDocument. Untouched members keep the 30 and 2 set above.
        EXPECT_EQ(decoded->focusMinutes, is("focusMinutes") ? 25 : 30);
        EXPECT_EQ(decoded->completedFocus, is("completedFocus") ? 0 : 2);
        EXPECT_EQ(decoded->pauseUntil.has_value(), !is("pauseUntil"));
        EXPECT_EQ(decoded->presenting.has_value(), !is("presenting"));
        // Even when its duplicate makes onboardingComplete unreadable, it still loads as true, the
        // same as a loaded document without the key.
        EXPECT_EQ(decoded->onboardingComplete, true);
        EXPECT_EQ(decoded->superpowers.has_value(), !is("superpowers"));
        EXPECT_EQ(decoded->moments.size(), 1);
        // Saving gives the edited bytes back exactly, so the unread member is written in place and
        // with its original spelling.
        EXPECT_EQ(decoded->encode().value(), json);
        // Read again, the same member is kept, so any number of saves keeps it.
        const Result<SavedState> again = SavedState::decode(decoded->encode().value());
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again->unread, decoded->unread);
    }
}

// Broken preferences give way to the defaults, broken superpowers to none; both are
// written back as they were until the program sets them.
TEST(DocumentCodec, BrokenPreferencesOrSuperpowersGiveWayAndAreKept)
{
    // The same shape the program writes for an empty SuperpowerState, as the "superpowers a text"
    // pattern in the test above shows.
    const QJsonObject superpowers { { "settings", QJsonObject() }, { "mealDays", QJsonObject() },
        { "batteryWarned", false } };
    // The first four cases break preferences and the rest break superpowers. A missing key, a
    // value outside its set, and a nested setting or meal day of the wrong type all count as one
    // broken member.
    const BrokenCase cases[] = {
        { "preferences without name", setInObject("preferences", "name", QJsonValue::Undefined) },
        { "preferences without companionEnabled",
            setInObject("preferences", "companionEnabled", QJsonValue::Undefined) },
        { "language in capitals", setInObject("preferences", "language", "EN") },
        { "unknown emotion", setInObject("preferences", "emotion", "Caring") },
        { "superpowers without batteryWarned",
            setIn("superpowers",
                QJsonObject { { "settings", QJsonObject() }, { "mealDays", QJsonObject() } }) },
        { "superpowers without mealDays",
            setIn("superpowers",
                QJsonObject { { "settings", QJsonObject() }, { "batteryWarned", false } }) },
        { "superpower setting without workMinutes",
            setInObject("superpowers", "settings",
                QJsonObject { { "break",
                    QJsonObject { { "enabled", true }, { "hour", 13 }, { "minute", 0 } } } }) },
        { "meal day that is not a text",
            setIn("superpowers",
                QJsonObject { { "settings", QJsonObject() },
                    { "mealDays", QJsonObject { { "lunch", 3 } } }, { "batteryWarned", false } }) },
    };
    for (const BrokenCase &c : cases) {
        QJsonObject doc = minimalDocument();
        // Both members are put in before the edit, so edits of superpowers find an object to
        // change and there is a reminder to check survives.
        doc["superpowers"] = superpowers;
        doc["reminders"] = QJsonArray { reminderObject() };
        c.edit(doc);
        Result<SavedState> state = decodeObject(doc);
        ASSERT_TRUE(state.ok()) << c.name << ": " << state.failure().reason.toStdString();
        ASSERT_EQ(state->unread.count(), 1) << c.name;
        // The unread record's list field names the top-level member that failed, and that decides
        // which fallback to check below.
        const QString where = state->unread.records().at(0).list;
        EXPECT_EQ(state->reminders.size(), 1) << c.name;
        if (where == u"preferences"_s) {
            // A broken preferences object is replaced as a whole by Preferences(). No field of it
            // is merged from the file.
            EXPECT_EQ(state->preferences, Preferences()) << c.name;
        } else {
            EXPECT_EQ(where, u"superpowers"_s) << c.name;
            EXPECT_FALSE(state->superpowers.has_value()) << c.name;
        }
        // The save writes the member as the file had it, even though the state holds the default
        // in its place.
        EXPECT_EQ(encodedObject(*state)[where], doc[where]) << c.name;

        // Once the program sets them, its own are written.
        if (where == u"preferences"_s)
            state->preferences.name = u"Ann"_s;
        else
            state->superpowers = SuperpowerState();
        const QJsonObject saved = encodedObject(*state);
        EXPECT_NE(saved[where], doc[where]) << c.name;
        const Result<SavedState> again = SavedState::decode(*state->encode());
        ASSERT_TRUE(again.ok()) << c.name;
        EXPECT_EQ(again->unread.count(), 0) << c.name;
    }
}

namespace
{
// A record as the program writes it, to break one value of.
template <class T> QJsonObject recordObject(T record = T())
{
    // The writer lives only inside the braces, so it is gone before json is parsed.
    QByteArray json;
    {
        JsonWriter writer(json);
        record.write(writer);
    }
    return QJsonDocument::fromJson(json).object();
}

// Takes the object by value and returns the changed copy. The good record passed in stays whole,
// so the same case can use it as a neighbour.
QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object[key] = value;
    return object;
}

// One case of the table below: the list to put records in, one record of that list that loads, and
// a broken value to put between two copies of it.
struct BrokenRecord {
    const char *name;
    const char *list;
    QJsonObject good; // a record of the same list that loads
    // May be any JSON value, not only an object; one case uses the number 7.
    QJsonValue broken;
    const char *where; // what the reason names
};
} // namespace

// One record that does not decode is left out of what loads; every other record, in
// its list and in the others, still loads, and the next save writes the broken one back
// as it was.
TEST(DocumentCodec, ABrokenRecordIsLeftOutAndWrittenBackAsItWas)
{
    const QJsonObject reminder = reminderObject();
    const QJsonObject moment = momentObject();
    const QJsonObject snooze { { "id", "6BA7B812-9DAD-11D1-80B4-00C04FD430C8" },
        { "moment", moment }, { "due", 10 } };
    // The broken value always sits at index 1, so each expected reason begins with the list name
    // and "[1]". Reasons follow the path into nested values, such as weekdays[0] or a snooze's
    // moment.id. The sleepIntervals list is built from IdleBreak records.
    const BrokenRecord cases[] = {
        { "null title", "reminders", reminder, with(reminder, "title", QJsonValue::Null),
            "reminders[1].title" },
        { "minutes as a text", "reminders", reminder, with(reminder, "minutes", "30"),
            "reminders[1].minutes" },
        { "id that is not a UUID", "reminders", reminder, with(reminder, "id", "water-1"),
            "reminders[1].id" },
        { "reminder without symbol", "reminders", reminder,
            with(reminder, "symbol", QJsonValue::Undefined), "reminders[1].symbol" },
        { "reminder unknown category", "reminders", reminder, with(reminder, "category", "fun"),
            "reminders[1].category" },
        { "reminder weekday 2.5", "reminders", reminder,
            with(reminder, "weekdays", QJsonArray { 2.5 }), "reminders[1].weekdays[0]" },
        { "reminder UUID with braces", "reminders", reminder,
            with(reminder, "id", "{6BA7B810-9DAD-11D1-80B4-00C04FD430C}"), "reminders[1].id" },
        { "reminder that is a number", "reminders", reminder, 7, "reminders[1]" },
        { "unknown emotion in the history", "activityHistory", moment,
            with(moment, "emotion", "grumpy"), "activityHistory[1].emotion" },
        { "visit without outcome", "moments", moment,
            with(moment, "outcome", QJsonValue::Undefined), "moments[1].outcome" },
        { "visit unknown message key", "moments", moment, with(moment, "messageKey", "Water"),
            "moments[1].messageKey" },
        { "history visit with null date", "activityHistory", moment,
            with(moment, "date", QJsonValue::Null), "activityHistory[1].date" },
        { "snooze without due", "snoozes", snooze, with(snooze, "due", QJsonValue::Undefined),
            "snoozes[1].due" },
        { "snooze with broken visit", "snoozes", snooze, with(snooze, "moment", QJsonObject()),
            "snoozes[1].moment.id" },
        { "priority without detail", "dailyPriorities", recordObject<DailyPriority>(),
            with(recordObject<DailyPriority>(), "detail", QJsonValue::Undefined),
            "dailyPriorities[1].detail" },
        { "journal entry without text", "journalEntries", recordObject<JournalEntry>(),
            with(recordObject<JournalEntry>(), "text", QJsonValue::Undefined),
            "journalEntries[1].text" },
        { "check-in with unknown kind", "wellbeingCheckIns", recordObject<WellbeingCheckIn>(),
            with(recordObject<WellbeingCheckIn>(), "kind", "sleep"), "wellbeingCheckIns[1].kind" },
        { "sleep with an array for its end", "sleepIntervals", recordObject<IdleBreak>(),
            with(recordObject<IdleBreak>(), "ended", QJsonArray()), "sleepIntervals[1].ended" },
        { "idle break without reviewed", "idleBreaks", recordObject<IdleBreak>(),
            with(recordObject<IdleBreak>(), "reviewed", QJsonValue::Undefined),
            "idleBreaks[1].reviewed" },
    };
    for (const BrokenRecord &c : cases) {
        const QString list = QString::fromLatin1(c.list);
        // The reminders and moments lists are filled first so other lists' cases can check they
        // still load. For those two lists, the line after replaces the list with good, broken,
        // good.
        QJsonObject doc = minimalDocument();
        doc["reminders"] = QJsonArray { reminder };
        doc["moments"] = QJsonArray { moment };
        doc[list] = QJsonArray { c.good, c.broken, c.good };
        const Result<SavedState> state = decodeObject(doc);
        ASSERT_TRUE(state.ok()) << c.name << ": " << state.failure().reason.toStdString();
        ASSERT_EQ(state->unread.count(), 1) << c.name;
        EXPECT_EQ(state->unread.records().at(0).list, list) << c.name;
        // The test checks only the start of the reason, since the part after the path can vary.
        EXPECT_TRUE(state->unread.records().at(0).why.startsWith(QLatin1String(c.where)))
            << c.name << ": " << state->unread.records().at(0).why.toStdString();
        // The other records load: both good ones of the list and those of the others.
        const QJsonObject saved = encodedObject(*state);
        const QJsonArray savedList = saved[list].toArray();
        // The save still holds all three entries, but the broken one comes last. Unread records
        // are written after the records that loaded, not at their old index.
        ASSERT_EQ(savedList.size(), 3) << c.name;
        EXPECT_TRUE(savedList.at(0).isObject() && savedList.at(1).isObject()) << c.name;
        EXPECT_EQ(savedList.at(2), c.broken) << c.name;
        if (list != u"reminders"_s) {
            EXPECT_EQ(saved["reminders"].toArray(), QJsonArray { reminder }) << c.name;
        }
        // Read again, it is left out again: a save never makes it readable or loses it.
        const Result<SavedState> again = SavedState::decode(*state->encode());
        ASSERT_TRUE(again.ok()) << c.name;
        EXPECT_EQ(again->unread.count(), 1) << c.name;
        // Decoding and encoding again gives the same bytes, so a second save changes nothing.
        EXPECT_EQ(*again->encode(), *state->encode()) << c.name;
    }
}

// The broken record is carried with its texts and numbers exactly as the file had them,
// escapes and notation included.
TEST(DocumentCodec, ABrokenRecordKeepsItsBytes)
{
    const QByteArray broken = R"({"id":"x","title":"Caf\u00e9 \"break\"","minutes":1.50E1,)"
                              R"("nested":{"a":[1,-0.0,true,null,"\/"]}})";
    // The spaces around the broken record are not part of it. The check below expects it written
    // with none, right after the opening bracket.
    const QByteArray json = R"({"reminders":[ )" + broken
        + R"( ],"moments":[],"preferences":{"name":"Friend","emotion":"caring",)"
          R"("quietEnabled":true,"quietStart":22,"quietEnd":8,"sound":false,)"
          R"("companionEnabled":true},"focusMinutes":25,"snoozes":[],"completedFocus":0})";
    const Result<SavedState> state = SavedState::decode(json);
    ASSERT_TRUE(state.ok());
    EXPECT_TRUE(state->reminders.isEmpty());
    const QByteArray saved = state->encode().value();
    EXPECT_TRUE(saved.startsWith(R"({"reminders":[)" + broken + "],")) << saved.constData();
}

// One odd byte costs the record it is in at most, never the document: a byte-order mark
// is skipped; a text that is not UTF-8 or a number beyond range leaves its record unread
// and kept with its bytes, as it does a member of the document's own that counts or may be
// left out (its default stands in); an unknown member nested too deeply for the tree is kept as
// its bytes.
TEST(DocumentCodec, AnOddByteCostsItsRecordAtMost)
{
    // As the program writes it, so that a save gives the same bytes.
    Reminder water;
    // Two identical reminders: the second gets the odd bytes while the first must still load.
    water.title = u"Water"_s;
    water.minutes = 30;
    SavedState state;
    state.reminders = { water, water };
    const QByteArray written = *state.encode();
    QByteArray reminder;
    {
        JsonWriter writer(reminder);
        water.write(writer);
    }
    // lastIndexOf finds the second copy of the reminder, and the replace is done by position. The
    // first copy is never touched, even though both are identical.
    auto document = [&](const QByteArray &odd) {
        const qsizetype second = written.lastIndexOf(reminder);
        return QByteArray(written).replace(second, reminder.size(), odd);
    };
    auto oddReminder = [&](const char *from, const QByteArray &to) {
        return QByteArray(reminder).replace(from, to);
    };
    // Three hundred brackets deep, which the case names call too deep for the tree. The
    // known-member case shows weekdays then fails at its first entry, while an unknown member of
    // that depth is carried as bytes.
    const QByteArray deep = QByteArray(300, '[') + "{\"k\":1}" + QByteArray(300, ']');
    struct Case {
        const char *name;
        QByteArray json;
        const char *why; // the unread record's reason; null: every record reads
        bool inReminder = true; // else a member of the document's own
    };
    // A member of the document's own with an odd number in place of its value.
    auto oddMember = [&](const QByteArray &from, const QByteArray &to) {
        const QByteArray json = QByteArray(written).replace(from, to);
        // If from is absent, the replace changes nothing. This check makes sure each
        // document-level case really carries its odd number.
        EXPECT_NE(json, written) << from.constData();
        return json;
    };
    // Cases with a null reason expect every record to load. Document-level cases pass false as the
    // last field, so both reminders are expected. 1.2e29 fits in a double but not in 64 bits, so
    // its reason is "expected a whole number" rather than out of range.
    const Case cases[] = {
        { "a byte-order mark", "\xEF\xBB\xBF" + document(reminder), nullptr },
        { "a title that is not UTF-8", document(oddReminder("\"Water\"", "\"Wa\xFFter\"")),
            "reminders[1].title: not valid UTF-8" },
        { "minutes beyond a double", document(oddReminder("\"minutes\":30", "\"minutes\":1e400")),
            "reminders[1].minutes: number out of range" },
        { "weekdays beyond a double",
            document(oddReminder("\"minutes\":30", "\"minutes\":30,\"weekdays\":[2,1e999]")),
            "reminders[1].weekdays[1]: number out of range" },
        { "a known member nested too deeply",
            document(oddReminder("\"minutes\":30", "\"minutes\":30,\"weekdays\":" + deep)),
            "reminders[1].weekdays[0]: expected a whole number" },
        { "an unknown member nested too deeply",
            document(oddReminder("\"minutes\":30", "\"minutes\":30,\"later\":" + deep)), nullptr },
        { "an unknown member nested 100,000 deep",
            document(oddReminder("\"minutes\":30",
                "\"minutes\":30,\"later\":" + QByteArray(100000, '[') + QByteArray(100000, ']'))),
            nullptr },
        { "a pause beyond a double",
            oddMember("\"snoozes\"", "\"pauseUntil\":1" + QByteArray(400, '0') + ",\"snoozes\""),
            "pauseUntil: number out of range", false },
        { "a focus end beyond a double",
            oddMember("\"focusMinutes\"", "\"focusEnd\":-1e999,\"focusMinutes\""),
            "focusEnd: number out of range", false },
        { "a count of focus sessions beyond 64 bits",
            oddMember("\"completedFocus\":0", "\"completedFocus\":1.2e29"),
            "completedFocus: expected a whole number", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<SavedState> decoded = SavedState::decode(c.json);
        ASSERT_TRUE(decoded.ok()) << decoded.failure().reason.toStdString();
        const QByteArray saved = decoded->encode().value();
        if (!c.why) {
            EXPECT_EQ(decoded->reminders.size(), 2);
            EXPECT_EQ(decoded->unread.count(), 0);
            // Written back as it came, without the mark.
            EXPECT_EQ(saved, c.json.startsWith("\xEF") ? c.json.mid(3) : c.json);
            continue;
        }
        // An odd byte in a member of the document's own costs that member alone, so both reminders
        // load.
        EXPECT_EQ(decoded->reminders.size(), c.inReminder ? 1 : 2);
        ASSERT_EQ(decoded->unread.count(), 1);
        EXPECT_EQ(decoded->unread.records().at(0).why, QLatin1String(c.why));
        // The record keeps its bytes: the next save writes the document as it came.
        EXPECT_EQ(saved, c.json);
        if (!c.inReminder) {
            // The fallbacks stand in: the two instants are absent and the session count is 0.
            EXPECT_FALSE(decoded->pauseUntil || decoded->focusEnd);
            EXPECT_EQ(decoded->completedFocus, 0);
        }
    }
}

// A raw control character in a text or a runaway nesting in place of a text costs the one
// record it is in, whatever kind of record it is: the record is kept unread with its
// bytes and every other record loads.
TEST(DocumentCodec, AControlByteOrARunawayNestingCostsItsRecordAtMost)
{
    // Builds a moment whose title follows the reminder's, so each kind of record has a second
    // entry with a text to spoil.
    auto moment = [](const QString &title) {
        Moment m;
        m.title = title;
        m.message = u"Hi"_s;
        return m;
    };
    SavedState state;
    // Each pass adds one record to every list, which leaves two of each. Only the second will be
    // made odd.
    for (const QString &title : { u"Water"_s, u"Stretch"_s }) {
        Reminder reminder;
        reminder.title = title;
        reminder.minutes = 30;
        state.reminders.append(reminder);
        state.moments.append(moment(title));
        if (!state.activityHistory)
            state.activityHistory.emplace();
        state.activityHistory->append(moment(title));
        state.snoozes.append(Snooze { .moment = moment(title), .due = Instant { 50 } });
        DailyPriority priority;
        priority.title = title;
        // value_or starts an absent optional list as empty before the record is appended.
        state.dailyPriorities = state.dailyPriorities.value_or(QList<DailyPriority>()) << priority;
        JournalEntry entry;
        entry.text = title;
        state.journalEntries = state.journalEntries.value_or(QList<JournalEntry>()) << entry;
        state.wellbeingCheckIns = state.wellbeingCheckIns.value_or(QList<WellbeingCheckIn>())
            << WellbeingCheckIn {};
        state.sleepIntervals = state.sleepIntervals.value_or(QList<IdleBreak>()) << IdleBreak {};
        state.idleBreaks = state.idleBreaks.value_or(QList<IdleBreak>()) << IdleBreak {};
    }
    state.preferences.name = u"Ann"_s;
    state.superpowers = SuperpowerState {};
    // Gives the superpowers object a text value to spoil. Its record's reason below is its own,
    // since the meal day is then not a text at all.
    state.superpowers->mealDays.insert(u"lunch"_s, u"2025-3-7"_s);
    const QByteArray written = *state.encode();
    // The program's own tree is used to find the exact bytes of each record within the written
    // document.
    const Result<JsonTree> tree = JsonTree::parse(written);
    ASSERT_TRUE(tree.ok());

    struct Record {
        const char *key;
        const char *text; // the member whose text is made odd
        bool list; // the second of two, else the document's one object
        // Returns how many records of this kind loaded after the edit. For preferences and
        // superpowers the result is 1 or 0, whether the object survived.
        std::function<qsizetype(const SavedState &)> loaded;
        const char *why = nullptr; // the reason, where the record's reader gives its own
    };
    // An absent list counts as zero records.
    auto count
        = [](const auto &list) { return qsizetype(list.value_or(decltype(*list) {}).size()); };
    // The value members preferences and superpowers are expected to load as 0, because a broken
    // one gives way to its default or to none.
    const Record records[] = {
        { "reminders", "title", true, [](const SavedState &s) { return s.reminders.size(); } },
        { "moments", "title", true, [](const SavedState &s) { return s.moments.size(); } },
        { "activityHistory", "title", true,
            [&](const SavedState &s) { return count(s.activityHistory); } },
        { "snoozes", "id", true, [](const SavedState &s) { return s.snoozes.size(); } },
        { "dailyPriorities", "title", true,
            [&](const SavedState &s) { return count(s.dailyPriorities); } },
        { "journalEntries", "text", true,
            [&](const SavedState &s) { return count(s.journalEntries); } },
        { "wellbeingCheckIns", "id", true,
            [&](const SavedState &s) { return count(s.wellbeingCheckIns); } },
        { "sleepIntervals", "id", true,
            [&](const SavedState &s) { return count(s.sleepIntervals); } },
        { "idleBreaks", "id", true, [&](const SavedState &s) { return count(s.idleBreaks); } },
        { "preferences", "name", false,
            [](const SavedState &s) { return qsizetype(s.preferences.name == u"Ann"_s); } },
        { "superpowers", "lunch", false,
            [](const SavedState &s) { return qsizetype(s.superpowers.has_value()); },
            "superpowers.mealDays: expected a text for \"lunch\"" },
    };
    const QByteArray runaway = QByteArray(100000, '[') + QByteArray(100000, ']');
    struct Odd {
        const char *name;
        QByteArray inText; // put at the start of the text; empty: the text's place
        const char *why;
    };
    const Odd odds[] = {
        { "a raw NUL", QByteArray(1, '\0'), "control character in a text" },
        { "a raw 0x01", "\x01", "control character in a text" },
        { "a raw line break", "\n", "control character in a text" },
        { "a nesting 100,000 deep", {}, "expected a text, found an array" },
    };
    for (const Record &record : records) {
        const JsonValue list = tree->root().member(QLatin1String(record.key));
        // For a list the second element is used; for preferences and superpowers, the whole
        // object.
        const QByteArray original = (record.list ? list.firstChild().nextSibling() : list).toJson();
        const QByteArray needle = "\"" + QByteArray(record.text) + "\":\"";
        // text is the offset just past the opening quote of the value. If the needle is missing,
        // indexOf gives -1 and text ends up one less than the needle's size, which the assertion
        // catches.
        const qsizetype text = original.indexOf(needle) + needle.size();
        ASSERT_GE(text, needle.size()) << record.key;
        for (const Odd &odd : odds) {
            SCOPED_TRACE(std::string(record.key) + ", " + odd.name);
            QByteArray changed = original;
            if (odd.inText.isEmpty())
                changed.replace(text - 1, original.indexOf('"', text) - text + 2, runaway);
            else
                changed.insert(text, odd.inText);
            // Only the first copy of original in written is replaced. For lists that is the second
            // record, since its bytes differ from the first by title or id.
            const QByteArray json
                = QByteArray(written).replace(written.indexOf(original), original.size(), changed);
            const Result<SavedState> decoded = SavedState::decode(json);
            ASSERT_TRUE(decoded.ok()) << decoded.failure().reason.toStdString();
            EXPECT_EQ(record.loaded(*decoded), record.list ? 1 : 0);
            EXPECT_EQ(decoded->reminders.size(), std::strcmp(record.key, "reminders") ? 2 : 1);
            ASSERT_EQ(decoded->unread.count(), 1);
            // The expected reason is the record's path, the member and the kind of odd value, as
            // in "reminders[1].title: control character in a text" or "preferences.name: ...".
            const QString where = QLatin1String(record.key) + (record.list ? u"[1]"_s : QString());
            EXPECT_EQ(decoded->unread.records().at(0).why,
                record.why ? QString::fromUtf8(record.why)
                           : where + u"."_s + QLatin1String(record.text) + u": "_s
                        + QLatin1String(odd.why));
            // Every odd record is written back with its bytes, including the raw control byte, so
            // the save equals the edited input.
            EXPECT_EQ(decoded->encode().value(), json);
        }
    }
}

// An explicit null in an optional member loads as absent, at the top level, inside preferences and
// inside a record. It does not count as an unreadable value.
TEST(DocumentCodec, NullOptionalValuesLoadAsAbsent)
{
    QJsonObject doc = minimalDocument();
    doc["pauseUntil"] = QJsonValue::Null;
    doc["superpowers"] = QJsonValue::Null;
    QJsonObject preferences = minimalPreferences();
    preferences["soundVolume"] = QJsonValue::Null;
    doc["preferences"] = preferences;
    QJsonObject moment = momentObject();
    moment["messageKey"] = QJsonValue::Null;
    doc["moments"] = QJsonArray { moment };
    const Result<SavedState> state = decodeObject(doc);
    ASSERT_TRUE(state.ok());
    EXPECT_FALSE(state->pauseUntil.has_value());
    EXPECT_FALSE(state->superpowers.has_value());
    EXPECT_FALSE(state->preferences.soundVolume.has_value());
    EXPECT_FALSE(state->moments.at(0).messageKey.has_value());
}

TEST(DocumentCodec, ErrorNamesWhereTheDocumentIsBroken)
{
    QJsonObject doc = minimalDocument();
    // A missing focusMinutes refuses the document, and the reason must name the member.
    doc.remove("focusMinutes");
    const Result<SavedState> refused = decodeObject(doc);
    ASSERT_FALSE(refused.ok());
    const QString &error = refused.failure().reason;
    EXPECT_TRUE(error.contains(u"focusMinutes"_s)) << error.toStdString();

    // Truncated JSON and a top-level array are both refused outright. Only an object can hold the
    // document's members.
    EXPECT_FALSE(SavedState::decode("{\"reminders\": [").ok());
    EXPECT_FALSE(SavedState::decode("[]").ok());
}

TEST(DocumentCodec, UuidsReadInEitherCaseAndAreWrittenUpperCase)
{
    QJsonObject doc = minimalDocument();
    QJsonObject lower = reminderObject();
    lower["id"] = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";
    doc["reminders"] = QJsonArray { lower };
    const Result<SavedState> state = decodeObject(doc);
    ASSERT_TRUE(state.ok());
    // The lower-case id loads as the same QUuid. The saved text is upper-case, so a save can
    // change the case of an id.
    EXPECT_EQ(state->reminders.at(0).id, QUuid(u"{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"_s));
    EXPECT_EQ(encodedObject(*state)["reminders"].toArray().at(0).toObject()["id"].toString(),
        u"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"_s);
}

TEST(DocumentCodec, FirstRunDocumentHasExactlyEightKeys)
{
    // forTimeZone returns something that must be dereferenced, and the test assumes UTC is always
    // found.
    const Calendar utc = *Calendar::forTimeZone(u"UTC"_s);
    // A fresh document writes only the eight members listed below. Its optional members stay
    // absent until the program sets them.
    const QJsonObject saved = encodedObject(SavedState::fresh(Instant { 700000000 }, utc));
    QStringList keys = saved.keys();
    keys.sort();
    EXPECT_EQ(keys,
        (QStringList { u"completedFocus"_s, u"defaultReminderVersion"_s, u"focusMinutes"_s,
            u"moments"_s, u"onboardingComplete"_s, u"preferences"_s, u"reminders"_s,
            u"snoozes"_s }));
    // A fresh document has not finished onboarding, while a loaded one without the key has. The
    // same key therefore reads differently when it is missing than when it is written as false.
    EXPECT_EQ(saved["onboardingComplete"], QJsonValue(false));
    EXPECT_EQ(saved["defaultReminderVersion"], QJsonValue(3));
    EXPECT_EQ(saved["preferences"].toObject(), minimalPreferences());
}

TEST(DocumentCodec, RecordsMadeWithDefaultsWriteOnlyTheirRequiredKeys)
{
    QByteArray reminderJson;
    {
        JsonWriter writer(reminderJson);
        Reminder reminder;
        reminder.title = u"Water"_s;
        reminder.write(writer);
    }
    // Eight keys for a reminder and six for a moment, the same counts as reminderObject and
    // momentObject. Optional fields left at their defaults are not written.
    EXPECT_EQ(QJsonDocument::fromJson(reminderJson).object().keys().size(), 8);
    QByteArray momentJson;
    {
        JsonWriter writer(momentJson);
        Moment().write(writer);
    }
    EXPECT_EQ(QJsonDocument::fromJson(momentJson).object().keys().size(), 6);
}

namespace
{
SavedState fullyPopulated()
{
    // A fixed id and a random one, so both are shown to survive, and links between records (a
    // check-in's idleBreakID) can point at either.
    const QUuid id1(u"{00000000-0000-0000-0000-000000000001}"_s);
    const QUuid id2 = QUuid::createUuid();
    SavedState s;
    Reminder r {};
    r.id = id1;
    // Quotes, a backslash, non-ASCII letters, an emoji, a newline, a tab and U+0001 all in one
    // title. Raw control bytes are refused on read, so this round trip passes only if the writer
    // escapes them.
    r.title = u"Tea \"break\" \\ ünïcödé 🍵 \n\t\u0001"_s;
    r.message = u"മലയാളം"_s;
    r.symbol = u"cup"_s;
    r.minutes = -5;
    r.enabled = false;
    r.nextFire = Instant { -123.456 };
    r.emotion = Emotion::annoyed;
    r.scheduleKind = ScheduleKind::weekly;
    r.hour = 9;
    r.minute = 5;
    // Unsorted, with a duplicate. The round trip compares the list exactly, so the codec must keep
    // order and repeats.
    r.weekdays = QList<qint64> { 6, 2, 2, 0 };
    r.monthDay = 31;
    r.reactionID = u"work-meeting"_s;
    r.soundID = u"Glass"_s;
    r.builtInID = u"water"_s;
    r.category = ReminderCategory::health;
    Reminder plain;
    plain.title = u"Plain"_s;
    // farFuture and the extreme values of qint64 below test the edges of the numeric ranges rather
    // than typical values.
    plain.nextFire = Instant::farFuture();
    s.reminders = { r, plain };

    Moment m;
    m.title = u"Visit"_s;
    m.message = u"Hello"_s;
    m.date = Instant { 0 };
    m.emotion = Emotion::affectionate;
    m.outcome = u"Snoozed 10 minutes"_s;
    m.outcomeDate = Instant { 0.1 };
    m.superpowerID = u"break"_s;
    m.messageKey = KelvoMessage::bitSleepy;
    m.reminderKind = KelvoMessage::water;
    m.reactionID = u"focus"_s;
    m.soundID = u"VoiceFocus"_s;
    s.moments = { m, Moment() };
    // The first entry is a default Moment. Only the second, fully set one is compared field by
    // field below.
    s.activityHistory = QList<Moment> { Moment(), m };
    s.preferences.name = u"Vodo"_s;
    s.preferences.language = AppLanguage::hindi;
    s.preferences.emotion = Emotion::sleepy;
    s.preferences.quietEnabled = false;
    s.preferences.quietStart = 9;
    s.preferences.quietEnd = 9;
    s.preferences.sound = true;
    s.preferences.soundName = u"Ping"_s;
    s.preferences.vixSoundName = u"Glass"_s;
    s.preferences.audioMode = u"notification"_s;
    s.preferences.soundVolume = 1.7;
    s.preferences.companionEnabled = false;
    s.preferences.animateCharacter = false;
    s.preferences.reactionID = u"hello"_s;
    s.focusEnd = Instant { 1e9 + 0.25 };
    s.focusStarted = Instant { -1e-3 };
    s.focusMinutes = std::numeric_limits<qint64>::max();
    s.pauseUntil = Instant::farFuture();
    s.presenting = true;
    s.snoozes = { Snooze { id2, m, Instant { 42 } } };
    s.completedFocus = std::numeric_limits<qint64>::min();
    DailyPriority p;
    p.title = u"Plan"_s;
    p.detail = u"detail"_s;
    p.day = Instant { 86400 };
    p.completedAt = Instant { 86401 };
    p.plannedTime = Instant { 86402 };
    s.dailyPriorities = QList<DailyPriority> { p };
    s.journalEntries = QList<JournalEntry> { JournalEntry { id2, Instant { 3 }, u"Dear diary"_s } };
    s.wellbeingCheckIns = QList<WellbeingCheckIn> { WellbeingCheckIn { id1, Instant { 4 },
                                                        WellbeingKind::move, id2 },
        WellbeingCheckIn { id2, Instant { 5 }, WellbeingKind::rest, std::nullopt } };
    s.sleepIntervals = QList<IdleBreak> { IdleBreak { id1, Instant { 6 }, Instant { 7 }, true } };
    s.sleepStarted = Instant { 8 };
    // Present but empty, so the test can tell an empty list from an absent one after the round
    // trip.
    s.idleBreaks = QList<IdleBreak> {};
    SuperpowerState powers;
    powers.settings.insert(u"break"_s, SuperpowerSetting { false, 25, -1, 0 });
    // A setting id with quotes in it checks that map keys are escaped as well as values.
    powers.settings.insert(u"id with \"quotes\""_s, SuperpowerSetting {});
    powers.mealDays.insert(u"lunch"_s, u"2025-3-7"_s);
    powers.batteryWarned = true;
    s.superpowers = powers;
    s.onboardingComplete = true;
    s.defaultReminderVersion = 99;
    return s;
}

// Compares each field on its own line, so a failing test names the field that did not survive.
void expectSameMoment(const Moment &a, const Moment &b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.message, b.message);
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.emotion, b.emotion);
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.outcomeDate, b.outcomeDate);
    EXPECT_EQ(a.superpowerID, b.superpowerID);
    EXPECT_EQ(a.messageKey, b.messageKey);
    EXPECT_EQ(a.reminderKind, b.reminderKind);
    EXPECT_EQ(a.reactionID, b.reactionID);
    EXPECT_EQ(a.soundID, b.soundID);
}
} // namespace

TEST(DocumentCodec, FullyPopulatedDocumentRoundTripsFieldForField)
{
    const SavedState a = fullyPopulated();
    const Result<QByteArray> bytes = a.encode();
    ASSERT_TRUE(bytes.ok());
    const Result<SavedState> decoded = SavedState::decode(*bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.failure().reason.toStdString();
    const SavedState &b = *decoded;

    ASSERT_EQ(b.reminders.size(), 2);
    // Compares every reminder field, unknownScheduleKind included, for both the fully set and the
    // plain reminder.
    for (int i = 0; i < 2; ++i) {
        const Reminder &x = a.reminders[i];
        const Reminder &y = b.reminders[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.title, y.title);
        EXPECT_EQ(x.message, y.message);
        EXPECT_EQ(x.symbol, y.symbol);
        EXPECT_EQ(x.minutes, y.minutes);
        EXPECT_EQ(x.enabled, y.enabled);
        EXPECT_EQ(x.nextFire, y.nextFire);
        EXPECT_EQ(x.emotion, y.emotion);
        EXPECT_EQ(x.scheduleKind, y.scheduleKind);
        EXPECT_EQ(x.unknownScheduleKind, y.unknownScheduleKind);
        EXPECT_EQ(x.hour, y.hour);
        EXPECT_EQ(x.minute, y.minute);
        EXPECT_EQ(x.weekdays, y.weekdays);
        EXPECT_EQ(x.monthDay, y.monthDay);
        EXPECT_EQ(x.reactionID, y.reactionID);
        EXPECT_EQ(x.soundID, y.soundID);
        EXPECT_EQ(x.builtInID, y.builtInID);
        EXPECT_EQ(x.category, y.category);
    }
    ASSERT_EQ(b.moments.size(), 2);
    expectSameMoment(a.moments[0], b.moments[0]);
    expectSameMoment(a.moments[1], b.moments[1]);
    ASSERT_TRUE(b.activityHistory && b.activityHistory->size() == 2);
    expectSameMoment(a.activityHistory->at(1), b.activityHistory->at(1));

    const Preferences &p = a.preferences;
    const Preferences &q = b.preferences;
    EXPECT_EQ(p.name, q.name);
    EXPECT_EQ(p.language, q.language);
    EXPECT_EQ(p.emotion, q.emotion);
    EXPECT_EQ(p.quietEnabled, q.quietEnabled);
    EXPECT_EQ(p.quietStart, q.quietStart);
    EXPECT_EQ(p.quietEnd, q.quietEnd);
    EXPECT_EQ(p.sound, q.sound);
    EXPECT_EQ(p.soundName, q.soundName);
    EXPECT_EQ(p.vixSoundName, q.vixSoundName);
    EXPECT_EQ(p.audioMode, q.audioMode);
    EXPECT_EQ(p.soundVolume, q.soundVolume);
    EXPECT_EQ(p.companionEnabled, q.companionEnabled);
    EXPECT_EQ(p.animateCharacter, q.animateCharacter);
    EXPECT_EQ(p.reactionID, q.reactionID);

    EXPECT_EQ(a.focusEnd, b.focusEnd);
    EXPECT_EQ(a.focusStarted, b.focusStarted);
    EXPECT_EQ(a.focusMinutes, b.focusMinutes);
    EXPECT_EQ(a.pauseUntil, b.pauseUntil);
    EXPECT_EQ(a.presenting, b.presenting);
    ASSERT_EQ(b.snoozes.size(), 1);
    EXPECT_EQ(a.snoozes[0].id, b.snoozes[0].id);
    EXPECT_EQ(a.snoozes[0].due, b.snoozes[0].due);
    expectSameMoment(a.snoozes[0].moment, b.snoozes[0].moment);
    EXPECT_EQ(a.completedFocus, b.completedFocus);
    EXPECT_EQ(a.dailyPriorities, b.dailyPriorities);
    ASSERT_TRUE(b.journalEntries && b.journalEntries->size() == 1);
    EXPECT_EQ(b.journalEntries->at(0).id, a.journalEntries->at(0).id);
    EXPECT_EQ(b.journalEntries->at(0).day, a.journalEntries->at(0).day);
    EXPECT_EQ(b.journalEntries->at(0).text, a.journalEntries->at(0).text);
    ASSERT_TRUE(b.wellbeingCheckIns && b.wellbeingCheckIns->size() == 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(b.wellbeingCheckIns->at(i).id, a.wellbeingCheckIns->at(i).id);
        EXPECT_EQ(b.wellbeingCheckIns->at(i).date, a.wellbeingCheckIns->at(i).date);
        EXPECT_EQ(b.wellbeingCheckIns->at(i).kind, a.wellbeingCheckIns->at(i).kind);
        EXPECT_EQ(b.wellbeingCheckIns->at(i).idleBreakID, a.wellbeingCheckIns->at(i).idleBreakID);
    }
    ASSERT_TRUE(b.sleepIntervals && b.sleepIntervals->size() == 1);
    EXPECT_EQ(b.sleepIntervals->at(0).id, a.sleepIntervals->at(0).id);
    EXPECT_EQ(b.sleepIntervals->at(0).started, a.sleepIntervals->at(0).started);
    EXPECT_EQ(b.sleepIntervals->at(0).ended, a.sleepIntervals->at(0).ended);
    EXPECT_EQ(b.sleepIntervals->at(0).reviewed, a.sleepIntervals->at(0).reviewed);
    EXPECT_EQ(a.sleepStarted, b.sleepStarted);
    // The empty idleBreaks list comes back present and empty, not absent.
    ASSERT_TRUE(b.idleBreaks.has_value());
    EXPECT_TRUE(b.idleBreaks->isEmpty());
    EXPECT_EQ(a.superpowers, b.superpowers);
    EXPECT_EQ(a.onboardingComplete, b.onboardingComplete);
    EXPECT_EQ(a.defaultReminderVersion, b.defaultReminderVersion);

    // Nothing is lost on a second pass either.
    EXPECT_EQ(b.encode(), bytes);
}

TEST(DocumentCodec, InstantsKeepEveryBit)
{
    // The values include 1/3, 0.1 and 5e-324, the smallest positive subnormal double. Exact
    // equality needs the writer to emit enough digits for each value to parse back to the same
    // bits.
    for (double seconds : { 0.0, -1.0, -978307200.5, 0.1, 1.0 / 3.0, 63113904000.0, 1e300, -1e-300,
             5e-324, 123456789.123456789 }) {
        SavedState s;
        s.pauseUntil = Instant { seconds };
        const Result<SavedState> back = SavedState::decode(s.encode().value());
        ASSERT_TRUE(back.ok()) << seconds;
        EXPECT_EQ(back->pauseUntil->seconds, seconds);
    }
}

TEST(DocumentCodec, NumberThatIsNotFiniteFailsTheSave)
{
    // JSON has no spelling for infinity or NaN, so encoding refuses a state holding either, in a
    // plain number and in an instant alike.
    for (double bad : { std::numeric_limits<double>::infinity(), std::nan("") }) {
        SavedState volume;
        volume.preferences.soundVolume = bad;
        const Result<QByteArray> refused = volume.encode();
        ASSERT_FALSE(refused.ok());
        EXPECT_FALSE(refused.failure().reason.isEmpty());
        // An instant that is not finite could not be read back either.
        SavedState instant;
        instant.focusEnd = Instant { bad };
        EXPECT_FALSE(instant.encode().ok());
    }
}

TEST(DocumentCodec, WholeNumbersAreAcceptedInAnyNotation)
{
    QJsonObject doc = minimalDocument();
    QByteArray json = QJsonDocument(doc).toJson(QJsonDocument::Compact);
    // 2.5e1 is an exact whole number, so it is accepted as 25 even though it is written with an
    // exponent.
    json.replace("\"focusMinutes\":25", "\"focusMinutes\":2.5e1");
    const Result<SavedState> state = SavedState::decode(json);
    ASSERT_TRUE(state.ok());
    EXPECT_EQ(state->focusMinutes, 25);
    // 9223372036854775807 is the qint64 maximum. The nearest double is 2^63, which is out of
    // range, so an exact result means whole numbers are read without going through a double.
    json.replace("2.5e1", "9223372036854775807");
    EXPECT_EQ(SavedState::decode(json)->focusMinutes, std::numeric_limits<qint64>::max());
}
