// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/wellbeing/wellbeing_metrics.h"

#include <QSet>
#include <QStringView>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/document/document_edits.h"
#include "model/document/saved_state.h"
#include "model/reminders/moment.h"
#include "model/reminders/visit_history.h"
#include "model/saturating.h"
#include "model/time/calendar.h"
#include "model/time/day_span.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Maps a reaction id to a kind. "water" gives water, "stretch" and "work-break" give move, and
// "eyes", "evening" and "work-deadline" give rest. No id or any other id gives none.
std::optional<WellbeingKind> kindOfReaction(std::optional<QStringView> reactionID)
{
    if (!reactionID)
        return std::nullopt;
    const QStringView id = *reactionID;
    if (id == u"water")
        return WellbeingKind::water;
    if (id == u"stretch" || id == u"work-break")
        return WellbeingKind::move;
    if (id == u"eyes" || id == u"evening" || id == u"work-deadline")
        return WellbeingKind::rest;
    return std::nullopt;
}

std::optional<WellbeingKind> kindOf(
    std::optional<KelvoMessage> key, std::optional<QStringView> reactionID)
{
    // The reaction decides only when there is no key or the key is custom.
    if (!key || *key == KelvoMessage::custom)
        return kindOfReaction(reactionID);
    switch (*key) {
    case KelvoMessage::water:
        return WellbeingKind::water;
    case KelvoMessage::stretch:
        return WellbeingKind::move;
    case KelvoMessage::eyes:
    case KelvoMessage::evening:
        return WellbeingKind::rest;
    // Any other key gives no kind, and its reaction is not consulted even when one is set.
    default:
        return std::nullopt;
    }
}

} // namespace

namespace WellbeingMetrics
{

std::optional<WellbeingKind> kind(const Moment &moment)
{
    // The reminder kind takes precedence over the message key. The reaction id is turned into a
    // view only when present, and the view refers into `moment`.
    return kindOf(moment.reminderKind ? moment.reminderKind : moment.messageKey,
        moment.reactionID ? std::optional<QStringView>(*moment.reactionID) : std::nullopt);
}

std::optional<WellbeingKind> kind(const VisitHistory::Entry &visit)
{
    return kindOf(visit.kind(), visit.reactionID());
}

std::int64_t count(
    WellbeingKind kind, const SavedState &data, Instant day, const Calendar &calendar)
{
    const VisitHistory history = data.visitHistory();
    // DaySpan::of may give none. onDay then falls back to calendar.isSameDay against `day`.
    const std::optional<DaySpan> span = DaySpan::of(day, calendar);
    const auto onDay = [&](Instant instant) {
        return span ? span->contains(instant) : calendar.isSameDay(instant, day);
    };
    const QString acknowledged = Outcome::acknowledged();
    // Sets keyed by id make a visit or check-in listed twice count once. The two groups are kept
    // apart, so a check-in sharing a visit's id still adds one.
    QSet<QUuid> visits;
    for (const VisitHistory::Entry visit : history) {
        // A visit counts on the day its outcome was recorded, else on its own date. For example, a
        // reminder shown at 23:50 and acknowledged at 00:10 counts on the later day.
        const Instant effective = visit.outcomeDate().value_or(visit.date());
        if (onDay(effective) && visit.outcome() == acknowledged
            && WellbeingMetrics::kind(visit) == kind)
            visits.insert(visit.id());
    }
    QSet<QUuid> checkIns;
    if (data.wellbeingCheckIns) {
        for (const WellbeingCheckIn &checkIn : *data.wellbeingCheckIns) {
            if (checkIn.kind == kind && onDay(checkIn.date))
                checkIns.insert(checkIn.id);
        }
    }
    // The sum of both groups: two acknowledged water visits and one water check-in give 3.
    return visits.size() + checkIns.size();
}

void recordIdleBreak(SavedState &data, const IdleBreak &idleBreak)
{
    // Creates an empty stored list when there is none yet, so the duplicate check has a list to
    // scan.
    QList<IdleBreak> &breaks = data.idleBreaks ? *data.idleBreaks : data.idleBreaks.emplace();
    // A break whose id is already filed returns here, leaving both the break list and the
    // check-ins unchanged.
    for (const IdleBreak &filed : breaks) {
        if (filed.id == idleBreak.id)
            return;
    }
    // The stored copy is marked reviewed; the caller's break is left as it was.
    IdleBreak reviewed = idleBreak;
    reviewed.reviewed = true;
    DocumentEdits::appendBreak(data.idleBreaks, reviewed);

    const auto inside = [&](Instant instant) {
        // Both ends are inclusive, so a rest action at exactly the break's end counts as inside.
        return instant >= idleBreak.started && instant <= idleBreak.ended;
    };
    const VisitHistory history = data.visitHistory();
    // Any acknowledged rest visit inside the break, dated by its outcome or else by its date,
    // stops the automatic check-in.
    const bool restedVisit
        = std::any_of(history.cbegin(), history.cend(), [&](const VisitHistory::Entry &v) {
              return v.outcome() == Outcome::acknowledged() && kind(v) == WellbeingKind::rest
                  && inside(v.outcomeDate().value_or(v.date()));
          });
    const QList<WellbeingCheckIn> checkIns
        = data.wellbeingCheckIns.value_or(QList<WellbeingCheckIn> {});
    const bool restedCheckIn = std::any_of(checkIns.cbegin(), checkIns.cend(),
        [&](const WellbeingCheckIn &c) { return c.kind == WellbeingKind::rest && inside(c.date); });
    if (restedVisit || restedCheckIn)
        return;
    if (!data.wellbeingCheckIns)
        data.wellbeingCheckIns.emplace();
    // The new rest check-in is dated at the break's end and points back to the break by its id.
    data.wellbeingCheckIns->append(
        { QUuid::createUuid(), idleBreak.ended, WellbeingKind::rest, idleBreak.id });
}

} // namespace WellbeingMetrics

namespace ActivityTime
{

std::int64_t minutes(const QList<IdleBreak> &breaks, Instant day,
    const std::optional<IdleBreak> &ongoing, const Calendar &calendar, Instant now)
{
    const std::optional<Instant> start = calendar.startOfDay(day);
    if (!start)
        return 0; // a day outside the calendar's range holds no breaks we could place
    const double dayStart = start->seconds;
    // The calendars in use can always form the next day; should one fail, count a plain
    // 24 hours rather than nothing.
    const std::optional<Instant> next = calendar.addingDays(*start, 1);
    const double dayEnd = next ? next->seconds : dayStart + 86400;
    // Nothing after `now` counts: for today the limit is `now`, and for a past day it is the day's
    // end.
    const double limit = std::min(dayEnd, now.seconds);

    struct Span {
        double start;
        double end;
    };
    QList<Span> spans;
    // Clips a break to the day start and the limit. A break wholly outside is dropped; for
    // example, one from 23:30 the day before to 00:20 adds 00:00 to 00:20.
    const auto clip = [&](const IdleBreak &span) {
        const double s = std::max(span.started.seconds, dayStart);
        const double e = std::min(span.ended.seconds, limit);
        if (e > s)
            spans.append({ s, e });
    };
    for (const IdleBreak &span : breaks)
        clip(span);
    if (ongoing)
        clip(*ongoing);
    // Sorting by start lets one sweep merge overlapping breaks.
    std::stable_sort(
        spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.start < b.start; });

    // `cursor` is the furthest end counted so far, and each span adds only what lies beyond it.
    // For example, 10:00–10:30 and 10:20–10:50 add 30 and then 20 minutes, 50 in all rather than
    // 60.
    double cursor = dayStart;
    double total = 0;
    for (const Span &span : spans) {
        const double from = std::max(cursor, span.start);
        if (span.end > from)
            total += span.end - from;
        cursor = std::max(cursor, span.end);
    }
    // Seconds are divided by 60 and handed to Saturating::toInt64.
    return Saturating::toInt64(total / 60);
}

QString label(std::int64_t minutes)
{
    // Below an hour only minutes show. 65 gives "1h 5m" and 120 gives "2h 0m". A negative count
    // also takes this branch, e.g. -5 gives "-5m".
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    return QString::number(minutes / 60) + u"h "_s + QString::number(minutes % 60) + u'm';
}

} // namespace ActivityTime
