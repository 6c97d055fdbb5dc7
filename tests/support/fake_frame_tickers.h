// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/frame_ticker.h"
#include "support/fake_clock.h"

// A frame ticker on a FakeClock: its tick comes only when a test steps it.
class FakeFrameTicker final : public FrameTicker
{
public:
    FakeFrameTicker(const FakeClock &clock, std::shared_ptr<int> ticks, QObject *parent)
        : FrameTicker(parent)
        , m_clock(&clock)
        , m_ticks(std::move(ticks))
    {
    }

    void start(int milliseconds) override { m_due = m_clock->now() + milliseconds / 1000.0; }
    void stop() override { m_due.reset(); }
    bool isActive() const override { return m_due.has_value(); }
    int remainingTime() const override
    {
        if (!m_due)
            return -1;
        return std::max(0, int(std::ceil((*m_due - m_clock->now()) * 1000 - 1e-6)));
    }
    std::optional<Instant> due() const { return m_due; }

    // The tick comes; disarmed first, as a single-shot timer is, so the view may arm it
    // again.
    void fire()
    {
        m_due.reset();
        ++*m_ticks;
        emit ticked();
    }

private:
    const FakeClock *m_clock;
    std::shared_ptr<int> m_ticks;
    std::optional<Instant> m_due;
};

// Makes tickers that tests step: either at once with the clock standing still, or by
// moving the clock on and delivering each tick at its moment.
class FakeFrameTickers final : public FrameTickers
{
public:
    explicit FakeFrameTickers(FakeClock &clock)
        : m_clock(&clock)
    {
    }

    FrameTicker *make(QObject *parent, Qt::TimerType) const override
    {
        auto *ticker = new FakeFrameTicker(*m_clock, m_ticks, parent);
        m_made.append(ticker);
        return ticker;
    }

    // Delivers every armed tick now, the clock standing still, as a tick that comes while
    // nothing moves; returns how many came.
    int step()
    {
        int fired = 0;
        for (FakeFrameTicker *ticker : armedTickers()) {
            if (ticker->isActive()) {
                ticker->fire();
                ++fired;
            }
        }
        return fired;
    }

    // Moves the clock `seconds` on; each tick armed within the span (also one armed by
    // another tick on the way) comes with the clock at its moment, in order.
    void advance(double seconds)
    {
        const Instant end = m_clock->now() + seconds;
        // A view that arms its tick for now on every tick would never let time move.
        for (int guard = 0; guard < 100000; ++guard) {
            FakeFrameTicker *soonest = nullptr;
            for (FakeFrameTicker *ticker : armedTickers()) {
                if (*ticker->due() <= end && (!soonest || *ticker->due() < *soonest->due()))
                    soonest = ticker;
            }
            if (!soonest)
                break;
            m_clock->set(std::max(m_clock->now(), *soonest->due()));
            soonest->fire();
        }
        m_clock->set(end);
    }

    // Ticks delivered so far: the views' wake-ups.
    int ticks() const { return *m_ticks; }
    // Tickers armed now.
    int armed() const { return int(armedTickers().size()); }

private:
    QList<FakeFrameTicker *> armedTickers() const
    {
        QList<FakeFrameTicker *> armed;
        for (const QPointer<FakeFrameTicker> &ticker : std::as_const(m_made)) {
            if (ticker && ticker->isActive())
                armed.append(ticker);
        }
        return armed;
    }

    FakeClock *m_clock;
    std::shared_ptr<int> m_ticks = std::make_shared<int>(0);
    mutable QList<QPointer<FakeFrameTicker>> m_made;
};
