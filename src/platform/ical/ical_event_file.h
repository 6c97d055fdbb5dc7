// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>

#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "platform/event_store.h"

// Caps that keep a hostile or broken file from holding the reader. Each file has its own,
// so one slow file never delays the occurrences of another. Work is counted in steps of
// the recurrence walk; CPU time is only a far outer bound, for a rule libical walks slowly
// inside one step, so a slow or loaded machine never refuses an ordinary file.
struct ExpansionLimits {
    int stepsPerEvent = 50000; // recurrence steps for one event and window
    // More instances of one event in one window than this: "too many occurrences".
    int occurrencesPerEvent = 5000;
    int stepsPerFile = 200000; // across every event of one file and window
    int cpuMillisecondsPerFile = 2000; // of the reading thread's CPU time
    // Of every file's expansions together in one read of a tree of calendars.
    qint64 stepsPerRead = 2000000;
    int cpuMillisecondsPerRead = 10000;
};

// What is left for one file's expansion in one window.
struct ExpansionBudget {
    qint64 stepsLeft = 0;
    // CPU time of expanding recurrences (parsing does not count).
    std::chrono::nanoseconds cpuLeft = std::chrono::nanoseconds::max();
    // Set when an expansion stopped short: the occurrences are incomplete, for `shortfall`.
    bool ranOut = false;
    SkippedFile::Reason shortfall = SkippedFile::Reason::tooComplex;

    static ExpansionBudget of(const ExpansionLimits &limits)
    {
        return { limits.stepsPerFile, std::chrono::milliseconds(limits.cpuMillisecondsPerFile) };
    }
    // No bound but the limits' per-event ones: for tests of what a file holds.
    static ExpansionBudget unlimited()
    {
        return { std::numeric_limits<qint64>::max(), std::chrono::nanoseconds::max() };
    }
};

// What reading a file needs to know beyond its bytes.
struct IcalReadContext {
    Calendar local; // floating and date values are local times of this calendar
    QSet<QString> ownAddresses; // lower-case, without "mailto:"
};

// One parsed iCalendar file: its events, their recurrences and overrides.
class IcalEventFile
{
public:
    // None for bytes that are not an iCalendar object holding at least one event; then
    // `why`, when given, says what they are instead. Text is decoded once its folded lines
    // are joined: a bad byte in UTF-8 text reads as U+FFFD; bytes with no well-formed
    // UTF-8 sequence at all are read as Latin-1, as iCalendar readers commonly do. Several
    // calendar objects one after another are read as one. Components nested far deeper
    // than real calendars nest them are refused before libical reads them; time zones
    // whose changes would cost libical more than a bounded count of changes and
    // rule-years, and rules one libical step of which has no bound, make the file "too
    // complex"; a time in a zone neither the file nor a known table names makes it
    // "unknown time zone", unless only overrides use it: those are dropped and their
    // series keeps its instances as planned. An event of any length is one occurrence; a
    // length past a hundred years is read as a hundred years.
    static std::optional<IcalEventFile> parse(const QByteArray &bytes,
        const IcalReadContext &context, SkippedFile::Reason *why = nullptr);

    // Every occurrence overlapping [from, to), master expansions with their moved and
    // cancelled overrides applied, in time order per event. `fallbackUid` names events
    // without a UID. Sets `budget.ranOut` (and why) when the expansion ends early: out of
    // steps or time, or an event with more occurrences than the limits allow.
    QList<StoreOccurrence> occurrences(Instant from, Instant to, const QString &calendarId,
        const QString &fallbackUid, const ExpansionLimits &limits, ExpansionBudget &budget) const;

    struct Impl;

private:
    std::shared_ptr<const Impl> m_impl;
};
