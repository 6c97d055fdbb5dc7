#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "platform/event_store.h"

// Caps that keep a hostile or broken file from holding the reader. Each file has its own,
// so one slow file never delays the occurrences of another.
struct ExpansionLimits {
    int stepsPerEvent = 5000; // recurrence iterator steps for one event and window
    int occurrencesPerEvent = 1000;
    int stepsPerFile = 200000; // across every event of one file and window
    // Of the reading thread's CPU time, for rules libical walks slowly: CPU time, so a
    // loaded machine does not cut an expansion short.
    int cpuMillisecondsPerFile = 100;
    // Of every file's expansions together in one read of a tree of calendars.
    qint64 stepsPerRead = 2000000;
    int cpuMillisecondsPerRead = 1000;
};

// What is left for one file's expansion in one window.
struct ExpansionBudget {
    qint64 stepsLeft = 0;
    // CPU time of expanding recurrences (parsing does not count).
    std::chrono::nanoseconds cpuLeft = std::chrono::nanoseconds::max();
    // Set when an expansion stopped for the budget: the occurrences are incomplete.
    bool ranOut = false;

    static ExpansionBudget of(const ExpansionLimits &limits)
    {
        return { limits.stepsPerFile, std::chrono::milliseconds(limits.cpuMillisecondsPerFile) };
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
    // `why`, when given, says what they are instead. Bytes that are not UTF-8 are read
    // as Latin-1, as iCalendar readers commonly do. Several calendar objects one after
    // another are read as one. Time zones whose changes would cost libical more than a
    // bounded number of changes or of CPU time make the file "too complex".
    static std::optional<IcalEventFile> parse(const QByteArray &bytes,
        const IcalReadContext &context, SkippedFile::Reason *why = nullptr);

    // Every occurrence overlapping [from, to), master expansions with their moved and
    // cancelled overrides applied, in time order per event. `fallbackUid` names events
    // without a UID. Sets `budget.ranOut` when the budget ends the expansion early.
    QList<StoreOccurrence> occurrences(Instant from, Instant to, const QString &calendarId,
        const QString &fallbackUid, const ExpansionLimits &limits, ExpansionBudget &budget) const;

    struct Impl;

private:
    std::shared_ptr<const Impl> m_impl;
};
