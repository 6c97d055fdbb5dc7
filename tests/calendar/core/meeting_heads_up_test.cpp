// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/core/calendar_alert_rule.h"
#include "engine_fixture.h"
#include "model/character/character_reaction.h"
#include "model/outside_text.h"
#include "platform/settings.h"

using namespace Qt::Literals::StringLiterals;

// Gives each test tickAt, which sets the fixture's clock to the moment being ticked, so the clock
// the engine reads agrees with the `at` passed to tick.
class MeetingHeadsUp : public EngineTest
{
protected:
    std::optional<Moment> tickAt(CalendarCompanion &engine, Instant at, bool canDeliver = true,
        AppLanguage language = AppLanguage::english)
    {
        // Without this, the engine's own clock would lag the instant given to tick.
        m_clock->set(at);
        return engine.tick(at, canDeliver, language);
    }
};

INSTANTIATE_TEST_SUITE_P(Stores, MeetingHeadsUp,
    testing::Values(StoreKind::fake, StoreKind::vdir, StoreKind::desktop), storeKindName);

// The window is closed at five minutes: 300.001 s before the start gives nothing, while exactly
// 300 s before gives the heads-up. The delivery is recorded in settings, so neither a later tick
// nor a new engine repeats it.
TEST_P(MeetingHeadsUp, ComesOnceInTheFiveMinutesBeforeTheStartAndSurvivesARestart)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    const Instant start = local(2026, 3, 10, 10, 0);
    fixture().addEvent(cal, meeting(u"m"_s, start, 30, u"Design review"_s));
    CalendarCompanion &engine = connectedEngine();

    // One millisecond before the window opens.
    EXPECT_FALSE(tickAt(engine, start - 300.001));
    const std::optional<Moment> visit = tickAt(engine, start - 300);
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->title, u"Design review"_s);
    EXPECT_EQ(visit->reactionID, u"work-meeting"_s);
    EXPECT_EQ(visit->soundID, u"Glass"_s);
    EXPECT_EQ(visit->message, u"Vodo, your meeting is about to start. Just five minutes to go!"_s);
    EXPECT_EQ(visit->emotion, CharacterReaction::find(u"work-meeting"_s)->emotion);
    EXPECT_FALSE(visit->messageKey);
    EXPECT_FALSE(visit->reminderKind);
    EXPECT_EQ(visit->outcome, u"Delivered"_s);

    // The record maps the occurrence id to the delivery time in Unix seconds, here the instant 300
    // s before the start.
    const QVariantMap delivered = stored(Settings::calendarDelivered).toMap();
    const QString id = CalendarAlertRule::occurrenceId(cal, u"m"_s, start);
    ASSERT_TRUE(delivered.contains(id));
    EXPECT_EQ(delivered.value(id).toDouble(), (start - 300).unixSeconds());

    EXPECT_FALSE(tickAt(engine, start - 200));
    // A second engine over the same settings: it gets nothing at 100 s before the start, so the
    // stored record and not the first engine's memory is what stops a repeat.
    CalendarCompanion &restarted = makeEngine();
    EXPECT_FALSE(tickAt(restarted, start - 100));
}

// The visit is copied into the history: a title no editor would hold is copied at the
// length a reminder's visit takes, so each heads-up adds no more to the document.
TEST_P(MeetingHeadsUp, CopiesABoundedTitle)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    const Instant start = local(2026, 3, 10, 10, 0);
    // 9 + 20,000 characters, far above any title limit.
    const QString title = u"Planning "_s + QString(20'000, u'W');
    fixture().addEvent(cal, meeting(u"m"_s, start, 30, title));
    CalendarCompanion &engine = connectedEngine();
    const std::optional<Moment> visit = tickAt(engine, start - 120);
    ASSERT_TRUE(visit);
    // The title is cut to exactly kTitleMaximum characters and keeps its beginning, as the prefix
    // check below shows.
    EXPECT_EQ(visit->title.size(), OutsideText::kTitleMaximum);
    EXPECT_TRUE(title.startsWith(visit->title));
}

// A heads-up comes only before a timed start. None comes at the start or after it, and none comes
// in the minutes before an all-day event's midnight start.
TEST_P(MeetingHeadsUp, NoneAtTheStartNorForAllDayEvents)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    const Instant start = local(2026, 3, 10, 10, 0);
    fixture().addEvent(cal, meeting(u"m"_s, start));
    EventSpec allDay;
    allDay.uid = u"day"_s;
    allDay.title = u"Holiday"_s;
    allDay.allDay = true;
    allDay.start = local(2026, 3, 11);
    allDay.end = local(2026, 3, 12);
    fixture().addEvent(cal, allDay);
    CalendarCompanion &engine = connectedEngine();
    EXPECT_FALSE(tickAt(engine, start));
    EXPECT_FALSE(tickAt(engine, start + 60));
    // 300, 120 and 1 seconds before the all-day event's midnight, all inside the window a timed
    // meeting would have.
    for (double before : { 300.0, 120.0, 1.0 })
        EXPECT_FALSE(tickAt(engine, local(2026, 3, 11) - before));
}

// A tick that cannot deliver returns nothing and writes no delivery record, so the occurrence is
// still due when a later tick in the window can deliver.
TEST_P(MeetingHeadsUp, BlockedVisitsQueueNothingAndRecordNothing)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    const Instant start = local(2026, 3, 10, 10, 0);
    fixture().addEvent(cal, meeting(u"m"_s, start));
    CalendarCompanion &engine = connectedEngine();
    EXPECT_FALSE(tickAt(engine, start - 290, false));
    EXPECT_FALSE(stored(Settings::calendarDelivered)
                     .toMap()
                     .contains(CalendarAlertRule::occurrenceId(cal, u"m"_s, start)));
    // The block ends inside the window: the heads-up still comes.
    EXPECT_TRUE(tickAt(engine, start - 100, true));
}

// With reminders off the engine still refreshes from the store: the meeting was added after the
// engine connected, yet it is listed once a tick has run. No heads-up is given and none is
// recorded.
TEST_P(MeetingHeadsUp, SwitchedOffAnnouncesNothingButStillRefreshes)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    const Instant start = local(2026, 3, 10, 10, 0);
    CalendarCompanion &engine = connectedEngine();
    engine.setReminders(false);
    fixture().addEvent(cal, meeting(u"m"_s, start));
    EXPECT_FALSE(tickAt(engine, start - 120));
    // The clock stood still while the meeting was added, so this ticked instant is what lets the
    // refresh happen.
    EXPECT_EQ(engine.events().size(), 1); // the minute had passed: refreshed
    EXPECT_FALSE(stored(Settings::calendarDelivered)
                     .toMap()
                     .contains(CalendarAlertRule::occurrenceId(cal, u"m"_s, start)));
}

// Two meetings with the same start come out on two ticks, one each. They are compared as a set
// because which one comes first is not fixed; a third tick has nothing left.
TEST_P(MeetingHeadsUp, TwoMeetingsWithOneStartComeOneAfterTheOther)
{
    const QString cal = fixture().addCalendar(u"cal"_s, u"Cal"_s);
    const Instant start = local(2026, 3, 10, 10, 0);
    fixture().addEvent(cal, meeting(u"a"_s, start, 30, u"First"_s));
    fixture().addEvent(cal, meeting(u"b"_s, start, 30, u"Second"_s));
    CalendarCompanion &engine = connectedEngine();
    const std::optional<Moment> first = tickAt(engine, start - 240);
    const std::optional<Moment> second = tickAt(engine, start - 200);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(
        QSet<QString>({ first->title, second->title }), QSet<QString>({ u"First"_s, u"Second"_s }));
    EXPECT_FALSE(tickAt(engine, start - 100));
}

namespace
{
class ScriptedGoogle final : public GoogleCalendarCompanion
{
public:
    void tick(Instant now) override { ticks->append(now); }
    bool connected() const override { return true; }
    QList<CalendarMeeting> events() const override { return meetings; }
    QList<CalendarMeeting> meetings;
    // Replaced with the test's own list before the engine receives the object.
    std::shared_ptr<QList<Instant>> ticks = std::make_shared<QList<Instant>>();
};
} // namespace

// m_google is a factory that counts its calls. The engine has no local calendar, but it builds the
// companion on the first tick, reuses it on the second and treats its meetings like local ones.
TEST_P(MeetingHeadsUp, GoogleMeetingsJoinTheHeadsUpEvenWithoutLocalCalendars)
{
    const Instant start = local(2026, 3, 10, 10, 0);
    auto ticks = std::make_shared<QList<Instant>>();
    int created = 0;
    m_google = [&] {
        ++created;
        auto google = std::make_unique<ScriptedGoogle>();
        google->ticks = ticks;
        CalendarMeeting m;
        // The id is made by occurrenceId, as local occurrences are, so the delivered record is
        // keyed the same way.
        m.id = CalendarAlertRule::occurrenceId(u"google:primary"_s, u"g1"_s, start);
        m.title = u"Google call"_s;
        m.start = start;
        m.end = start + 1800;
        google->meetings = { m };
        return google;
    };
    CalendarCompanion &engine = makeEngine(); // never connected locally
    EXPECT_EQ(created, 0); // built by the first tick, not before
    const std::optional<Moment> visit = tickAt(engine, start - 60);
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->title, u"Google call"_s);
    // Already delivered at 60 s before, so the tick at 30 s before gives nothing, though the
    // companion is still ticked.
    EXPECT_FALSE(tickAt(engine, start - 30));
    EXPECT_EQ(created, 1);
    EXPECT_EQ(ticks->size(), 2);
}
