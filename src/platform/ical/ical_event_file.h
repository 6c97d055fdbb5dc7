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

// Caps that keep a hostile or broken file from freezing the main thread.
struct ExpansionLimits {
    int stepsPerEvent = 5000; // recurrence iterator steps for one event and window
    int occurrencesPerEvent = 1000;
    int stepsPerQuery = 200000; // across every event of one window query
    int millisecondsPerQuery = 100; // of recurrence expansion, for rules libical walks slowly
};

// What is left for one window query.
struct ExpansionBudget {
    qint64 stepsLeft = 0;
    // Time spent expanding recurrences in this query (parsing does not count).
    std::chrono::steady_clock::duration timeLeft = std::chrono::steady_clock::duration::max();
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
    // as Latin-1, as iCalendar readers commonly do.
    static std::optional<IcalEventFile> parse(const QByteArray &bytes,
        const IcalReadContext &context, SkippedFile::Reason *why = nullptr);

    // Every occurrence overlapping [from, to), master expansions with their moved and
    // cancelled overrides applied, in time order per event. `fallbackUid` names events
    // without a UID.
    QList<StoreOccurrence> occurrences(Instant from, Instant to, const QString &calendarId,
        const QString &fallbackUid, const ExpansionLimits &limits, ExpansionBudget &budget) const;

    struct Impl;

private:
    std::shared_ptr<const Impl> m_impl;
};
