/*
 * Serves the day plan's edits over a fake store's document. Each edit adds its name to the store's
 * call list, applies the same DocumentEdits function to the shared state and then marks the store
 * saved. Reads come straight from that state. Wellbeing counts go through a WellbeingCounts that
 * is given the store's state, revision and calendar. The idle break in progress is only ever what
 * the test puts in `ongoing`.
 */
#pragma once

#include "app/day_plan.h"
#include "app/wellbeing_counts.h"
#include "model/document/document_edits.h"
#include "support/fake_store_view.h"

// The day's plan over a fake store's document, with the store's own edits and counts.
class FakeDayPlan final : public DayPlan, private FakeStoreDoor
{
public:
    using FakeStoreDoor::FakeStoreDoor;

    // The idle span in progress, as the test sets it.
    std::optional<IdleBreak> ongoing;

    bool completePriority(const QUuid &id) override
    {
        m_store.calls << QStringLiteral("completePriority");
        // `m_store.saved()` runs only when the edit returns true, so a completion that changes
        // nothing is never marked saved and returns false.
        return DocumentEdits::completePriority(m_store.state, id, m_store.nowValue)
            && m_store.saved();
    }
    bool togglePriorityCompletion(const QUuid &id) override
    {
        m_store.calls << QStringLiteral("togglePriorityCompletion");
        return DocumentEdits::togglePriorityCompletion(m_store.state, id, m_store.clock)
            && m_store.saved();
    }
    void saveDayPriorities(
        Instant day, const QList<DailyPriority> &handed, const QList<DailyPriority> &saved) override
    {
        m_store.calls << QStringLiteral("saveDayPriorities");
        DocumentEdits::saveDayPriorities(m_store.state, day, handed, saved, m_store.calendar());
        m_store.saved();
    }
    void logWellbeing(const QList<WellbeingKind> &kinds) override
    {
        m_store.calls << QStringLiteral("logWellbeing");
        // The store is marked saved only when the log reports a change, and nothing is returned
        // either way.
        if (DocumentEdits::logWellbeing(m_store.state, kinds, std::nullopt, m_store.nowValue))
            m_store.saved();
    }
    int wellbeingCount(WellbeingKind kind, Instant day) const override
    {
        return m_counts.count(kind, day, m_store.state, m_store.revision, m_store.calendar());
    }
    std::optional<IdleBreak> ongoingIdleBreak() const override { return ongoing; }

private:
    // Mutable so that the const wellbeingCount can use it.
    mutable WellbeingCounts m_counts;
};
