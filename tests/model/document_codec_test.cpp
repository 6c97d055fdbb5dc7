/*
 * These tests drive SavedState's JSON decode and encode through documents built as QJsonObject
 * values. Small builders give a minimal valid document and sample records, Edit lambdas change or
 * remove one key, and decodeObject turns an object into compact JSON text before decoding it. The
 * tests check that the required keys alone load, that a single broken value rejects the whole
 * document with an error, that nulls load as absent and unknown keys are dropped, that UUIDs are
 * read in either case and written upper case, and that a fully populated document and awkward
 * doubles come back bit for bit and re-encode to the same bytes.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

#include "model/json_writer.h"
#include "model/saved_state.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The first-run test expects a fresh document's preferences to equal this object exactly, so a
// change to a preference default or a required preference key must be made here too.
QJsonObject minimalPreferences()
{
    return QJsonObject { { "name", "Friend" }, { "emotion", "affectionate" },
        { "quietEnabled", true }, { "quietStart", 22 }, { "quietEnd", 8 }, { "sound", false },
        { "companionEnabled", true } };
}

// These six keys are the whole minimal document; the broken-value test removes completedFocus,
// snoozes and preferences in turn to show that each one is required.
QJsonObject minimalDocument()
{
    return QJsonObject { { "reminders", QJsonArray() }, { "moments", QJsonArray() },
        { "preferences", minimalPreferences() }, { "focusMinutes", 25 },
        { "snoozes", QJsonArray() }, { "completedFocus", 0 } };
}

// Holds eight keys, the same count a default Reminder writes in the test below, so the two must
// change together.
QJsonObject reminderObject()
{
    return QJsonObject { { "id", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8" }, { "title", "Water" },
        { "message", "" }, { "symbol", "bell" }, { "minutes", 30 }, { "enabled", true },
        { "nextFire", 100.5 }, { "emotion", "caring" } };
}

// Holds six keys, the count a default Moment writes; its id is lower case while reminderObject's
// is upper case.
QJsonObject momentObject()
{
    return QJsonObject { { "id", "6ba7b811-9dad-11d1-80b4-00c04fd430c8" }, { "title", "Water" },
        { "message", "Hi" }, { "date", 5 }, { "emotion", "amused" }, { "outcome", "Delivered" } };
}

// Going through compact JSON text makes the tests exercise the parser on bytes; error defaults to
// null for callers that only need to know whether decoding succeeded.
std::optional<SavedState> decodeObject(const QJsonObject &object, QString *error = nullptr)
{
    return SavedState::decode(QJsonDocument(object).toJson(QJsonDocument::Compact), error);
}

QJsonObject encodedObject(const SavedState &state)
{
    // EXPECT is used because ASSERT cannot return from a function that returns a value; on failure
    // the empty bytes parse to an empty object, so the caller's own checks fail next.
    const std::optional<QByteArray> bytes = state.encode();
    EXPECT_TRUE(bytes.has_value());
    return QJsonDocument::fromJson(bytes.value_or(QByteArray())).object();
}

// Replaces the value at a path such as {"reminders", 0, "minutes"}; an undefined value
// removes the key.
using Edit = std::function<void(QJsonObject &)>;

// Captures key and value by copy so the Edit can run after this call returns; an undefined value
// removes the key, while QJsonValue::Null is stored as a JSON null.
Edit setIn(QString key, QJsonValue value)
{
    return [=](QJsonObject &doc) {
        if (value.isUndefined())
            doc.remove(key);
        else
            doc[key] = value;
    };
}

Edit setInObject(QString outer, QString key, QJsonValue value)
{
    return [=](QJsonObject &doc) {
        // toObject returns a copy, and an empty object when the outer key is missing, so the edit
        // can also create the outer object.
        QJsonObject inner = doc[outer].toObject();
        if (value.isUndefined())
            inner.remove(key);
        else
            inner[key] = value;
        // Writing the copy back is what makes the edit visible in doc.
        doc[outer] = inner;
    };
}

// Replaces the whole list with a one-element array holding an edited copy of element; cases that
// only need a broken element pass an unknown key such as "x", which the decoder ignores, so the
// element itself is what fails.
Edit setInFirst(QString list, QJsonObject element, QString key, QJsonValue value)
{
    return [=](QJsonObject &doc) {
        QJsonObject e = element;
        if (value.isUndefined())
            e.remove(key);
        else
            e[key] = value;
        doc[list] = QJsonArray { e };
    };
}
} // namespace

TEST(DocumentCodec, DocumentWithOnlyTheRequiredKeysLoads)
{
    const std::optional<SavedState> state = decodeObject(minimalDocument());
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->reminders.isEmpty());
    EXPECT_EQ(state->focusMinutes, 25);
    EXPECT_EQ(state->completedFocus, 0);
    // None of the optional top-level members may appear when their keys are absent.
    EXPECT_FALSE(state->activityHistory || state->focusEnd || state->focusStarted
        || state->pauseUntil || state->presenting || state->dailyPriorities || state->journalEntries
        || state->wellbeingCheckIns || state->sleepIntervals || state->sleepStarted
        || state->idleBreaks || state->superpowers || state->defaultReminderVersion);
    // Unlike a new document, a loaded one without the key has finished onboarding.
    EXPECT_FALSE(state->onboardingComplete.has_value());
    // Nor may the optional preferences.
    EXPECT_FALSE(state->preferences.language || state->preferences.soundVolume
        || state->preferences.animateCharacter || state->preferences.audioMode);
}

// name labels each failure so a broken case can be found among the others.
struct BrokenCase {
    const char *name;
    Edit edit;
};

TEST(DocumentCodec, AnyBrokenValueFailsTheWholeDocument)
{
    const QJsonObject reminder = reminderObject();
    const QJsonObject moment = momentObject();
    // The snooze wraps a complete moment, so only the edited key makes it fail.
    const QJsonObject snooze { { "id", "6BA7B812-9DAD-11D1-80B4-00C04FD430C8" },
        { "moment", moment }, { "due", 10 } };
    const QJsonObject superpowers { { "settings", QJsonObject() }, { "mealDays", QJsonObject() },
        { "batteryWarned", false } };
    // Some cases need arithmetic: 25.5 is not whole, 1e19 exceeds the qint64 maximum of about
    // 9.22e18, "EN" and "Caring" show that language and emotion match case-sensitively, and the
    // malformed UUID has 11 hex digits in its last group instead of 12.
    const BrokenCase cases[] = {
        { "completedFocus missing", setIn("completedFocus", QJsonValue::Undefined) },
        { "snoozes missing", setIn("snoozes", QJsonValue::Undefined) },
        { "reminders null", setIn("reminders", QJsonValue::Null) },
        { "preferences missing", setIn("preferences", QJsonValue::Undefined) },
        { "focusMinutes 25.5", setIn("focusMinutes", 25.5) },
        { "focusMinutes text", setIn("focusMinutes", "25") },
        { "focusMinutes beyond 64 bits", setIn("focusMinutes", 1e19) },
        { "pauseUntil text", setIn("pauseUntil", "soon") },
        { "presenting number", setIn("presenting", 1) },
        { "activityHistory object", setIn("activityHistory", QJsonObject()) },
        { "preferences without name", setInObject("preferences", "name", QJsonValue::Undefined) },
        { "preferences without companionEnabled",
            setInObject("preferences", "companionEnabled", QJsonValue::Undefined) },
        { "language in capitals", setInObject("preferences", "language", "EN") },
        { "unknown emotion", setInObject("preferences", "emotion", "Caring") },
        { "reminder without symbol",
            setInFirst("reminders", reminder, "symbol", QJsonValue::Undefined) },
        { "reminder unknown category", setInFirst("reminders", reminder, "category", "fun") },
        { "reminder weekday 2.5",
            setInFirst("reminders", reminder, "weekdays", QJsonArray { 2.5 }) },
        { "reminder malformed UUID",
            setInFirst("reminders", reminder, "id", "6BA7B810-9DAD-11D1-80B4-00C04FD430C") },
        { "reminder UUID with braces",
            setInFirst("reminders", reminder, "id", "{6BA7B810-9DAD-11D1-80B4-00C04FD430C}") },
        { "reminder UUID with a non-hex digit",
            setInFirst("reminders", reminder, "id", "6BA7B810-9DAD-11D1-80B4-00C04FD430CG") },
        { "moment without outcome",
            setInFirst("moments", moment, "outcome", QJsonValue::Undefined) },
        { "moment unknown message key", setInFirst("moments", moment, "messageKey", "Water") },
        { "moment in history with null date",
            setInFirst("activityHistory", moment, "date", QJsonValue::Null) },
        { "snooze without due", setInFirst("snoozes", snooze, "due", QJsonValue::Undefined) },
        { "snooze with broken moment",
            setInFirst("snoozes",
                QJsonObject { { "id", snooze["id"] }, { "moment", QJsonObject() }, { "due", 1 } },
                "due", 1) },
        { "priority without detail",
            setInFirst("dailyPriorities",
                QJsonObject { { "id", snooze["id"] }, { "title", "t" }, { "day", 0 } }, "x", 1) },
        { "journal entry without text",
            setInFirst(
                "journalEntries", QJsonObject { { "id", snooze["id"] }, { "day", 0 } }, "x", 1) },
        { "check-in with unknown kind",
            setInFirst("wellbeingCheckIns",
                QJsonObject { { "id", snooze["id"] }, { "date", 0 }, { "kind", "sleep" } }, "x",
                1) },
        { "idle break without reviewed",
            setInFirst("idleBreaks",
                QJsonObject { { "id", snooze["id"] }, { "started", 0 }, { "ended", 1 } }, "x", 1) },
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
    // The fixture's superpowers edit for the setting case needs a complete object first.
    for (const BrokenCase &c : cases) {
        // A fresh document for each case keeps one edit from leaking into the next.
        QJsonObject doc = minimalDocument();
        // Installed before the edit so that edits reaching inside superpowers act on an otherwise
        // complete object.
        doc["superpowers"] = superpowers;
        // Proves the base document loads, so the failure that follows is caused by the edit alone.
        ASSERT_TRUE(decodeObject(doc).has_value()) << c.name;
        c.edit(doc);
        QString error;
        EXPECT_FALSE(decodeObject(doc, &error).has_value()) << c.name;
        // A failed decode must also say why.
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

// A JSON null in an optional slot loads as absent at the top level, inside preferences and inside
// a list element.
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
    const std::optional<SavedState> state = decodeObject(doc);
    ASSERT_TRUE(state.has_value());
    EXPECT_FALSE(state->pauseUntil.has_value());
    EXPECT_FALSE(state->superpowers.has_value());
    EXPECT_FALSE(state->preferences.soundVolume.has_value());
    EXPECT_FALSE(state->moments.at(0).messageKey.has_value());
}

TEST(DocumentCodec, ErrorNamesWhereTheDocumentIsBroken)
{
    QJsonObject doc = minimalDocument();
    QJsonObject moment = momentObject();
    moment["emotion"] = "grumpy";
    // The first moment is valid, so the error must point at index 1 in key-and-index form.
    doc["moments"] = QJsonArray { momentObject(), moment };
    QString error;
    ASSERT_FALSE(decodeObject(doc, &error).has_value());
    EXPECT_TRUE(error.contains(u"moments[1].emotion"_s)) << error.toStdString();

    // Truncated JSON and a top-level array both fail; error is reused here and its text is not
    // checked.
    EXPECT_FALSE(SavedState::decode("{\"reminders\": [", &error).has_value());
    EXPECT_FALSE(SavedState::decode("[]", &error).has_value());
}

// Decoding keeps no copy of keys it does not know, so the next save drops them both at the top
// level and inside a record.
TEST(DocumentCodec, UnknownKeysAreIgnoredAndDroppedOnTheNextSave)
{
    QJsonObject doc = minimalDocument();
    doc["laterVersionField"] = QJsonObject { { "x", 1 } };
    QJsonObject reminder = reminderObject();
    reminder["colour"] = "red";
    doc["reminders"] = QJsonArray { reminder };
    const std::optional<SavedState> state = decodeObject(doc);
    ASSERT_TRUE(state.has_value());
    const QJsonObject saved = encodedObject(*state);
    EXPECT_FALSE(saved.contains(u"laterVersionField"_s));
    EXPECT_FALSE(saved["reminders"].toArray().at(0).toObject().contains(u"colour"_s));
}

TEST(DocumentCodec, UuidsReadInEitherCaseAndAreWrittenUpperCase)
{
    QJsonObject doc = minimalDocument();
    QJsonObject lower = reminderObject();
    lower["id"] = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";
    doc["reminders"] = QJsonArray { lower };
    const std::optional<SavedState> state = decodeObject(doc);
    ASSERT_TRUE(state.has_value());
    // The lower-case text decodes to the same QUuid as the braced lower-case form.
    EXPECT_EQ(state->reminders.at(0).id, QUuid(u"{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"_s));
    // Written back without braces and in upper case.
    EXPECT_EQ(encodedObject(*state)["reminders"].toArray().at(0).toObject()["id"].toString(),
        u"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"_s);
}

// Eight keys are the six required ones plus onboardingComplete written as false and
// defaultReminderVersion as 3; the optional members a fresh document leaves unset are omitted
// rather than written as null.
TEST(DocumentCodec, FirstRunDocumentHasExactlyEightKeys)
{
    const Calendar utc = *Calendar::forTimeZone(u"UTC"_s);
    const QJsonObject saved = encodedObject(SavedState::fresh(Instant { 700000000 }, utc));
    QStringList keys = saved.keys();
    keys.sort();
    EXPECT_EQ(keys,
        (QStringList { u"completedFocus"_s, u"defaultReminderVersion"_s, u"focusMinutes"_s,
            u"moments"_s, u"onboardingComplete"_s, u"preferences"_s, u"reminders"_s,
            u"snoozes"_s }));
    EXPECT_EQ(saved["onboardingComplete"], QJsonValue(false));
    EXPECT_EQ(saved["defaultReminderVersion"], QJsonValue(3));
    EXPECT_EQ(saved["preferences"].toObject(), minimalPreferences());
}

TEST(DocumentCodec, RecordsMadeWithDefaultsWriteOnlyTheirRequiredKeys)
{
    // The inner scopes end each writer before its bytes are parsed.
    QByteArray reminderJson;
    {
        JsonWriter writer(reminderJson);
        Reminder reminder;
        reminder.title = u"Water"_s;
        reminder.write(writer);
    }
    // Only the title is set, and the rest default, yet eight keys are written, matching
    // reminderObject.
    EXPECT_EQ(QJsonDocument::fromJson(reminderJson).object().keys().size(), 8);
    QByteArray momentJson;
    {
        JsonWriter writer(momentJson);
        Moment().write(writer);
    }
    // A default Moment writes six keys, matching momentObject.
    EXPECT_EQ(QJsonDocument::fromJson(momentJson).object().keys().size(), 6);
}

namespace
{
// Sets every optional member and picks edge values: quotes, a backslash, a newline, a tab and a
// control character in the title, non-Latin text, negative minutes and instants, repeated unsorted
// weekdays, qint64 extremes and a volume of 1.7.
SavedState fullyPopulated()
{
    const QUuid id1(u"{00000000-0000-0000-0000-000000000001}"_s);
    // A random id is enough here because the test only compares it after a round trip.
    const QUuid id2 = QUuid::createUuid();
    SavedState s;
    Reminder r;
    r.id = id1;
    r.title = u"Tea \"break\" \\ ünïcödé 🍵 \n\t\u0001"_s;
    r.message = u"മലയാളം"_s;
    r.symbol = u"cup"_s;
    r.minutes = -5;
    r.enabled = false;
    r.nextFire = Instant { -123.456 };
    r.emotion = Emotion::annoyed;
    r.scheduleKind = u"weekly"_s;
    r.hour = 9;
    r.minute = 5;
    // The round trip compares the list whole, so its order and its repeated 2 must survive.
    r.weekdays = QList<qint64> { 6, 2, 2, 0 };
    r.monthDay = 31;
    r.reactionID = u"work-meeting"_s;
    r.soundID = u"Glass"_s;
    r.builtInID = u"water"_s;
    r.category = ReminderCategory::health;
    Reminder plain;
    plain.title = u"Plain"_s;
    // The second reminder keeps its defaults apart from the title and a far-future fire time.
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
    // A default Moment sits next to the full one to show that absent optionals survive too.
    s.moments = { m, Moment() };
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
    // 1.7 is outside the range the preferences test allows, yet the round trip expects it back
    // unchanged, so encoding does not mend the volume.
    s.preferences.soundVolume = 1.7;
    s.preferences.companionEnabled = false;
    s.preferences.animateCharacter = false;
    s.preferences.reactionID = u"hello"_s;
    // 1e9 + 0.25 is exact in a double, so the comparison below can use equality.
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
    // An empty list is set rather than left absent; the round trip must keep it present and empty.
    s.idleBreaks = QList<IdleBreak> {};
    SuperpowerState powers;
    powers.settings.insert(u"break"_s, SuperpowerSetting { false, 25, -1, 0 });
    // A map key containing quotes checks that keys are escaped as well as values.
    powers.settings.insert(u"id with \"quotes\""_s, SuperpowerSetting {});
    // The meal-day text has no zero padding and must come back exactly as written.
    powers.mealDays.insert(u"lunch"_s, u"2025-3-7"_s);
    powers.batteryWarned = true;
    s.superpowers = powers;
    s.onboardingComplete = true;
    s.defaultReminderVersion = 99;
    return s;
}

// Compares member by member so a failure names the member that differs.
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
    const std::optional<QByteArray> bytes = a.encode();
    ASSERT_TRUE(bytes.has_value());
    QString error;
    const std::optional<SavedState> decoded = SavedState::decode(*bytes, &error);
    ASSERT_TRUE(decoded.has_value()) << error.toStdString();
    const SavedState &b = *decoded;

    ASSERT_EQ(b.reminders.size(), 2);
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
    // Only the full moment in the history is compared here; the default moment at index 0 is
    // checked only through the history's size.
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
    // Daily priorities and, later, superpowers are compared with their own equality operators.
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
    // Exact equality means the writer must print enough digits to restore every bit: 1/3 and 0.1
    // have no short decimal form, 5e-324 is the smallest subnormal double, and 123456789.123456789
    // carries more digits than a double keeps.
    for (double seconds : { 0.0, -1.0, -978307200.5, 0.1, 1.0 / 3.0, 63113904000.0, 1e300, -1e-300,
             5e-324, 123456789.123456789 }) {
        SavedState s;
        s.pauseUntil = Instant { seconds };
        // value() throws if encoding fails, which also ends the test.
        const std::optional<SavedState> back = SavedState::decode(s.encode().value());
        ASSERT_TRUE(back.has_value()) << seconds;
        EXPECT_EQ(back->pauseUntil->seconds, seconds);
    }
}

// JSON has no token for infinity or NaN, so a save holding either one fails rather than writing a
// number that could not be read back.
TEST(DocumentCodec, NumberThatIsNotFiniteFailsTheSave)
{
    for (double bad : { std::numeric_limits<double>::infinity(), std::nan("") }) {
        SavedState volume;
        volume.preferences.soundVolume = bad;
        QString error;
        // The volume case also checks that the error text is filled in.
        EXPECT_FALSE(volume.encode(&error).has_value());
        EXPECT_FALSE(error.isEmpty());
        // An instant that is not finite could not be read back either.
        SavedState instant;
        instant.focusEnd = Instant { bad };
        EXPECT_FALSE(instant.encode().has_value());
    }
}

TEST(DocumentCodec, WholeNumbersAreAcceptedInAnyNotation)
{
    QJsonObject doc = minimalDocument();
    QByteArray json = QJsonDocument(doc).toJson(QJsonDocument::Compact);
    // The replacement relies on compact output writing the key and 25 with no spaces between them.
    json.replace("\"focusMinutes\":25", "\"focusMinutes\":2.5e1");
    const std::optional<SavedState> state = SavedState::decode(json);
    ASSERT_TRUE(state.has_value());
    // 2.5e1 is the whole number 25 and is accepted.
    EXPECT_EQ(state->focusMinutes, 25);
    // 9223372036854775807 is the qint64 maximum; a double would round it to 2^63, so the decoder
    // must read the integer text exactly to return this value.
    json.replace("2.5e1", "9223372036854775807");
    EXPECT_EQ(SavedState::decode(json)->focusMinutes, std::numeric_limits<qint64>::max());
}
