// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLocale>

#include <gtest/gtest.h>

#include "model/document/saved_state.h"
#include "reminders/reminders_rules.h"
#include "support/test_calendars.h"

using namespace RemindersRules;

namespace
{

// Turns a Berlin wall-clock time into an Instant by unwrapping the calendar's optional result, so
// the tests here pass only local times that exist on that day.
Instant at(int y, int mo, int d, int h, int mi = 0)
{
    return *berlin().date(y, mo, d, h, mi);
}

// Every moment is titled "Visit"; kind and key are separate optionals, so a test can set the
// reminder kind, the message key, both or neither, which is how the rules below tell focus and
// preview moments apart.
Moment visit(Instant date, const QString &outcome, std::optional<KelvoMessage> kind = {},
    std::optional<KelvoMessage> key = {})
{
    Moment m;
    m.title = QStringLiteral("Visit");
    m.date = date;
    m.outcome = outcome;
    m.reminderKind = kind;
    m.messageKey = key;
    return m;
}

// Used to check that the rules spot focus through messageKey as well as through reminderKind.
Moment focusCompletion(Instant date, const QString &outcome)
{
    // As the store records it: the kind travels in the message key only.
    return visit(date, outcome, std::nullopt, KelvoMessage::focus);
}

// Only the title, next fire time and enabled flag are set; every other field keeps its default.
Reminder reminder(const QString &title, Instant nextFire, bool enabled = true)
{
    Reminder r;
    r.title = title;
    r.nextFire = nextFire;
    r.enabled = enabled;
    return r;
}

// Lists are compared by title in order, so expectations read as short string lists.
QStringList titles(const QList<Reminder> &list)
{
    QStringList result;
    for (const Reminder &r : list)
        result.append(r.title);
    return result;
}

} // namespace

// A present builtInID, even an empty one, puts a reminder in defaults; an absent one puts it in
// custom. positions gives document indices: b and c sit at 1 and 2, a and d at 0 and 3.
TEST(RemindersRules, GroupsSplitByBuiltInIdInDocumentOrder)
{
    SavedState data;
    Reminder a = reminder(QStringLiteral("a"), {});
    Reminder b = reminder(QStringLiteral("b"), {});
    b.builtInID = QString(); // an empty id still marks a built-in reminder
    Reminder c = reminder(QStringLiteral("c"), {});
    c.builtInID = QStringLiteral("water");
    Reminder d = reminder(QStringLiteral("d"), {});
    data.reminders = { a, b, c, d };
    EXPECT_EQ(titles(defaults(data)), (QStringList { "b", "c" }));
    EXPECT_EQ(titles(custom(data)), (QStringList { "a", "d" }));
    EXPECT_EQ(positions(data, true), (QList<qsizetype> { 1, 2 }));
    EXPECT_EQ(positions(data, false), (QList<qsizetype> { 0, 3 }));
}

TEST(RemindersRules, VisitsAreTodaysAndLeaveOutFocusWhicheverFieldNamesIt)
{
    const Instant now = at(2026, 3, 10, 15);
    SavedState data;
    data.moments
        = { visit(at(2026, 3, 10, 9), QStringLiteral("Snoozed")) }; // ignored: history wins
    data.activityHistory = QList<Moment> {
        visit(
            at(2026, 3, 10, 14), Outcome::acknowledged(), KelvoMessage::water, KelvoMessage::water),
        focusCompletion(at(2026, 3, 10, 13), Outcome::acknowledged()),
        visit(at(2026, 3, 10, 12), Outcome::acknowledged(), KelvoMessage::focus),
        visit(at(2026, 3, 10, 11), Outcome::dismissed()), // no kind at all: a visit
        visit(at(2026, 3, 10, 10), Outcome::delivered(), std::nullopt, KelvoMessage::preview),
        visit(at(2026, 3, 9, 23, 59), Outcome::acknowledged()),
    };
    // Three of the six history entries remain: water at 14:00, the kindless one at 11:00 and the
    // preview at 10:00. The 13:00 and 12:00 entries are focus by key and by kind, and 23:59 on the
    // 9th is yesterday.
    const QList<Moment> today = visits(data, now, berlin());
    ASSERT_EQ(today.size(), 3);
    // Order follows the history, which lists the newest first.
    EXPECT_EQ(today[0].date, at(2026, 3, 10, 14)); // newest first, as in the history
    EXPECT_EQ(today[2].messageKey, KelvoMessage::preview);
    // Of the three, only the 14:00 water visit is acknowledged (11:00 is dismissed, 10:00
    // delivered), so completed is 1 and the fraction is 1/3.
    EXPECT_EQ(completed(today), 1);
    EXPECT_DOUBLE_EQ(completionFraction(completed(today), today.size()), 1.0 / 3.0);
    // A total of zero gives 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(completionFraction(0, 0), 0.0);

    // Without an activity history the recent list stands in.
    data.activityHistory.reset();
    // The moments list holds a single visit at 09:00 today, so that one is counted.
    EXPECT_EQ(visits(data, now, berlin()).size(), 1);
}

TEST(RemindersRules, StreakCountsDaysInARowByDeliveryDate)
{
    const Calendar cal = berlin();
    const Instant now = at(2026, 3, 10, 15);
    struct Case {
        const char *name;
        QList<Moment> history;
        int expected;
    };
    const QString ack = Outcome::acknowledged();
    // With now on the 10th, a run that ends on the 9th still counts; a run that ends on the 8th
    // gives 0; several acknowledgements on one day add one day; a dismissed one on the 10th adds
    // nothing, but the 9th still counts; and unlike visits, focus counts here.
    const QList<Case> cases {
        { "nothing", {}, 0 },
        { "run ended yesterday still counts",
            { visit(at(2026, 3, 9, 9), ack), visit(at(2026, 3, 8, 9), ack),
                visit(at(2026, 3, 7, 9), ack) },
            3 },
        { "today extends it",
            { visit(at(2026, 3, 10, 8), ack), visit(at(2026, 3, 9, 9), ack),
                visit(at(2026, 3, 8, 9), ack), visit(at(2026, 3, 7, 9), ack) },
            4 },
        { "gap yesterday breaks it",
            { visit(at(2026, 3, 8, 9), ack), visit(at(2026, 3, 7, 9), ack) }, 0 },
        { "two on one day count once",
            { visit(at(2026, 3, 10, 8), ack), visit(at(2026, 3, 10, 7), ack),
                visit(at(2026, 3, 9, 7), ack) },
            2 },
        { "only acknowledged outcomes",
            { visit(at(2026, 3, 10, 8), Outcome::dismissed()), visit(at(2026, 3, 9, 7), ack) }, 1 },
        { "focus visits count", { focusCompletion(at(2026, 3, 10, 8), ack) }, 1 },
    };
    for (const Case &c : cases) {
        SavedState data;
        data.activityHistory = c.history;
        EXPECT_EQ(streak(data, now, cal), c.expected) << c.name;
    }

    // The delivery date decides, not the outcome time: delivered yesterday just before
    // midnight and acknowledged today counts for yesterday.
    SavedState late;
    Moment m = visit(at(2026, 3, 9, 23, 55), ack);
    m.outcomeDate = at(2026, 3, 10, 0, 10);
    late.activityHistory = QList<Moment> { m };
    // Delivered on the 9th at 23:55: seen from the 10th, yesterday counts (1); seen from the 11th
    // the last day is two days back, so 0.
    EXPECT_EQ(streak(late, now, cal), 1);
    EXPECT_EQ(streak(late, at(2026, 3, 11, 9), cal), 0);

    // Across the spring-forward night (29 March 2026 in Berlin) days still chain.
    SavedState dst;
    dst.activityHistory = QList<Moment> { visit(at(2026, 3, 30, 9), ack),
        visit(at(2026, 3, 29, 9), ack), visit(at(2026, 3, 28, 9), ack) };
    // The 29th lasts only 23 hours, so the chain has to go by calendar day and not by 24-hour
    // steps.
    EXPECT_EQ(streak(dst, at(2026, 3, 30, 12), cal), 3);
}

TEST(RemindersRules, UpcomingIsLaterTodayEnabledAndStableOnTies)
{
    const Instant now = at(2026, 3, 10, 15);
    SavedState data;
    data.reminders = {
        reminder(QStringLiteral("at now"), now),
        reminder(QStringLiteral("past"), now - 60),
        reminder(QStringLiteral("late"), at(2026, 3, 10, 21)),
        reminder(QStringLiteral("tie one"), at(2026, 3, 10, 18)),
        reminder(QStringLiteral("off"), at(2026, 3, 10, 16), false),
        reminder(QStringLiteral("tomorrow"), at(2026, 3, 11, 0, 5)),
        reminder(QStringLiteral("tie two"), at(2026, 3, 10, 18)),
        reminder(QStringLiteral("soon"), now + 1),
    };
    // "at now" drops out because only later times count, "past" is earlier, "off" is disabled and
    // "tomorrow" is past midnight; the rest sort by time, and the 18:00 tie keeps document order.
    EXPECT_EQ(titles(upcoming(data, now, berlin())),
        (QStringList { "soon", "tie one", "tie two", "late" }));
    // The limit argument keeps the first two after sorting.
    EXPECT_EQ(titles(upcoming(data, now, berlin(), 2)), (QStringList { "soon", "tie one" }));
}

// Collapsed shows at most four; expanded shows all; a list shorter than four is unchanged either
// way.
TEST(RemindersRules, ShownUpcomingCollapsesToFour)
{
    QList<Reminder> six;
    for (int i = 0; i < 6; ++i)
        six.append(reminder(QString::number(i), {}));
    EXPECT_EQ(shownUpcoming(six, false).size(), 4);
    EXPECT_EQ(shownUpcoming(six, true).size(), 6);
    EXPECT_EQ(shownUpcoming(six.mid(0, 2), false).size(), 2);
}

TEST(RemindersRules, NewReminderIsAnEveryDayClockReminderAtOne)
{
    const Instant now = at(2026, 3, 10, 15);
    const Reminder r = newReminder(QStringLiteral("briefcase.fill"), ReminderCategory::work, now);
    EXPECT_TRUE(r.title.isEmpty());
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(r.symbol, QStringLiteral("briefcase.fill"));
    EXPECT_EQ(r.minutes, 60);
    EXPECT_TRUE(r.enabled);
    // The first fire time is the creation instant itself.
    EXPECT_EQ(r.nextFire, now);
    EXPECT_EQ(r.emotion, Emotion::scolding);
    EXPECT_EQ(r.scheduleKind, ScheduleKind::clock);
    // A new reminder fires at 13:00 on every weekday, 1 through 7.
    EXPECT_EQ(r.hour, 13);
    EXPECT_EQ(r.minute, 0);
    EXPECT_EQ(r.weekdays, (QList<qint64> { 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_FALSE(r.monthDay || r.reactionID || r.soundID || r.builtInID);
    EXPECT_EQ(r.category, ReminderCategory::work);
    // Each call makes a new id, and an empty category argument leaves the category unset.
    EXPECT_NE(newReminder(QStringLiteral("bell"), {}, now).id, r.id);
    EXPECT_FALSE(newReminder(QStringLiteral("bell"), {}, now).category);
}

TEST(RemindersRules, PresentationByBuiltInIdThenCategoryThenOwnSymbol)
{
    Reminder water;
    water.builtInID = QStringLiteral("water");
    water.message = QStringLiteral("ignored");
    // A known builtInID takes its symbol and detail from the built-in entry and ignores the
    // reminder's own message.
    EXPECT_EQ(presentation(water).symbol, QStringLiteral("drop.fill"));
    EXPECT_EQ(presentation(water).detail, QStringLiteral("Stay hydrated"));

    Reminder lunch;
    lunch.builtInID = QStringLiteral("lunch");
    EXPECT_EQ(presentation(lunch).color, QColor::fromRgbF(0.87f, 0.34f, 0.22f));

    // The builtInID lookup is case-sensitive: "Water" misses, so the health category supplies the
    // symbol and color, and the message, though only blanks, becomes the detail.
    Reminder wrongCase;
    wrongCase.builtInID = QStringLiteral("Water");
    wrongCase.category = ReminderCategory::health;
    wrongCase.message = QStringLiteral("  ");
    const Presentation p = presentation(wrongCase);
    EXPECT_EQ(p.symbol, QStringLiteral("heart.fill"));
    EXPECT_EQ(p.color, categoryColor(ReminderCategory::health));
    EXPECT_EQ(p.detail, QStringLiteral("  ")); // shown as typed

    // With no built-in id, no category and no message, the fallbacks are "bell" and a fixed detail
    // line.
    Reminder own;
    const Presentation plain = presentation(own);
    EXPECT_EQ(plain.symbol, QStringLiteral("bell"));
    EXPECT_EQ(plain.detail, QStringLiteral("A reminder, your way"));
}

TEST(RemindersRules, ScheduleText)
{
    const Calendar cal = berlin();
    const Instant now = at(2026, 3, 10, 15);
    // One locale writes 24-hour times and the other 12-hour times, to show that the time part
    // follows the locale.
    const QLocale h24(QLocale::German, QLocale::Germany);
    const QLocale h12(QLocale::English, QLocale::UnitedStates);
    // A middle dot between spaces joins the day part and the time.
    const QString dot = QStringLiteral(" \u00B7 ");

    // The kind is given as stored text through setStoredScheduleKind, so the tests cover how
    // unknown strings are read.
    auto clock
        = [](const char *kind, std::optional<QList<qint64>> days, int hour = 9, int minute = 0) {
              Reminder r;
              r.setStoredScheduleKind(QString::fromLatin1(kind));
              r.weekdays = days;
              r.hour = hour;
              r.minute = minute;
              return r;
          };
    struct Case {
        Reminder reminder;
        QString expected;
    };
    // Interval-style reminders of 60 minutes, with no day list or clock time of their own.
    auto ofKind = [](std::optional<QString> kind, std::optional<qint64> monthDay = {}) {
        Reminder r;
        r.minutes = 60;
        r.setStoredScheduleKind(kind);
        r.monthDay = monthDay;
        return r;
    };
    const Reminder interval = ofKind(std::nullopt);
    const Reminder unknownKind = ofKind(QStringLiteral("Clock"));
    const Reminder monthlyNoDay = ofKind(QStringLiteral("monthly"));
    const Reminder monthly31 = ofKind(QStringLiteral("monthly"), 31);
    const Reminder noTime = ofKind(QStringLiteral("clock"));
    // Day numbers run from Sunday = 1, so {6, 2, 4} sorts to Mon, Wed, Fri. Duplicates stay,
    // out-of-range numbers such as 9 and 0 drop out, an empty list leaves only the separator, and
    // seven entries (even all 1) or no list read "Every day". The capitalized "Clock" is not a
    // known kind and falls back to the interval text, and a monthly reminder without a day shows
    // day 1.
    const QList<Case> cases {
        { interval, QStringLiteral("Every 60 min") },
        { unknownKind, QStringLiteral("Every 60 min") },
        { clock("weekly", QList<qint64> { 6, 2, 4 }), "Mon, Wed, Fri" + dot + "09:00" },
        { clock("weekly", QList<qint64> { 2, 2 }), "Mon, Mon" + dot + "09:00" },
        { clock("clock", QList<qint64> {}), dot + "09:00" },
        { clock("clock", QList<qint64> { 9, 0, 3 }), "Tue" + dot + "09:00" },
        { clock("weekly", QList<qint64> { 1, 1, 1, 1, 1, 1, 1 }), "Every day" + dot + "09:00" },
        { clock("clock", std::nullopt, 7, 5), "Every day" + dot + "07:05" },
        { monthlyNoDay, "Monthly on day 1" + dot + "13:00" },
        { monthly31, "Monthly on day 31" + dot + "13:00" },
        { noTime, "Every day" + dot + "13:00" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(scheduleText(c.reminder, now, cal, h24), c.expected) << c.expected.toStdString();

    // The US locale turns 09:00 into "9:00 AM".
    EXPECT_EQ(scheduleText(clock("weekly", QList<qint64> { 2, 4, 6 }), now, cal, h12),
        "Mon, Wed, Fri" + dot + "9:00 AM");
}

TEST(RemindersRules, ScheduleTextOnASkippedLocalTimeShowsTheNextExistingTime)
{
    const Calendar cal = berlin();
    const QLocale h24(QLocale::German, QLocale::Germany);
    Reminder r;
    r.scheduleKind = ScheduleKind::clock;
    r.hour = 2;
    r.minute = 30;
    // 29 March 2026: Berlin's clocks jump from 02:00 to 03:00.
    const QString text = scheduleText(r, at(2026, 3, 29, 12), cal, h24);
    // 02:30 does not exist on the 29th, so the text shows the next time that does, 03:00.
    EXPECT_TRUE(text.endsWith(QStringLiteral("03:00"))) << text.toStdString();
    // The day before has a real 02:30, which is shown unchanged.
    EXPECT_TRUE(scheduleText(r, at(2026, 3, 28, 12), cal, h24).endsWith(QStringLiteral("02:30")));

    // A stored time the day cannot have falls back to the current time.
    r.hour = 25;
    // Hour 25 gives no valid time, so the minutes of now, 12:34, are shown.
    EXPECT_TRUE(
        scheduleText(r, at(2026, 3, 28, 12, 34), cal, h24).endsWith(QStringLiteral("12:34")));
}

TEST(RemindersRules, PreviewMomentOfABuiltInReminder)
{
    Reminder water;
    water.title = QStringLiteral("Water");
    water.builtInID = QStringLiteral("water");
    water.emotion = Emotion::caring;
    water.reactionID = QStringLiteral("water");
    water.soundID = QStringLiteral("Glass");
    const Instant now = at(2026, 3, 10, 15);
    // A built-in id makes the preview carry both kind and key, takes its text from the message
    // argument, is marked delivered at now, and copies emotion, reaction and sound.
    const Moment m = previewMoment(water, QStringLiteral("Drink"), now);
    EXPECT_EQ(m.reminderKind, KelvoMessage::water);
    EXPECT_EQ(m.messageKey, KelvoMessage::water);
    EXPECT_EQ(m.title, QStringLiteral("Water"));
    EXPECT_EQ(m.message, QStringLiteral("Drink"));
    EXPECT_EQ(m.outcome, Outcome::delivered());
    EXPECT_EQ(m.date, now);
    EXPECT_EQ(m.emotion, Emotion::caring);
    EXPECT_EQ(m.reactionID, QStringLiteral("water"));
    EXPECT_EQ(m.soundID, QStringLiteral("Glass"));
    // No outcome time and no superpower are set on a preview.
    EXPECT_FALSE(m.outcomeDate || m.superpowerID);

    Reminder own;
    own.title = QStringLiteral("Call mum");
    const Moment plain = previewMoment(own, QString(), now);
    // A reminder without a built-in id gets neither a kind nor a key.
    EXPECT_FALSE(plain.reminderKind || plain.messageKey);
}

TEST(RemindersRules, GroupTexts)
{
    // Built-in groups say "available"; custom groups use "reminder" only for exactly one, so zero
    // is plural.
    EXPECT_EQ(groupCountText(6, true), QStringLiteral("6 available"));
    EXPECT_EQ(groupCountText(0, false), QStringLiteral("0 reminders"));
    EXPECT_EQ(groupCountText(1, false), QStringLiteral("1 reminder"));
    EXPECT_EQ(groupCountText(2, false), QStringLiteral("2 reminders"));
}
