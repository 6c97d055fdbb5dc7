// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "app/store/calendar_heads_up.h"
#include "calendar/core/calendar_companion.h"

// Holds the one calendar engine, built on first use (the first tick, or the first visit
// of the Calendar page), never before: building it reads the calendar store.
class CalendarEngineHolder
{
public:
    using Factory = std::function<std::unique_ptr<CalendarCompanion>()>;
    explicit CalendarEngineHolder(Factory factory)
        : m_factory(std::move(factory))
    {
    }
    CalendarCompanion &engine()
    {
        if (!m_engine)
            m_engine = m_factory();
        return *m_engine;
    }
    bool built() const { return m_engine != nullptr; }

private:
    Factory m_factory;
    std::unique_ptr<CalendarCompanion> m_engine;
};

// The store's tick asks the calendar engine for a meeting heads-up.
class CalendarHeadsUpAdapter final : public CalendarHeadsUp
{
public:
    explicit CalendarHeadsUpAdapter(CalendarEngineHolder &holder)
        : m_holder(holder)
    {
    }
    std::optional<Moment> tick(
        Instant now, bool canDeliver, AppLanguage language, const Calendar &calendar) override
    {
        CalendarCompanion &engine = m_holder.engine();
        engine.followZone(calendar);
        return engine.tick(now, canDeliver, language);
    }

private:
    CalendarEngineHolder &m_holder;
};
