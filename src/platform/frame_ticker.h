// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Wakes an animated view once, when its picture next changes: the view asks its motion
// when that is and arms one tick for then, so a still picture or a hold costs no
// wake-up. Injected, as the clock is, so tests step the frames by hand.
class FrameTicker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~FrameTicker() override = default;

    // Arms one tick `milliseconds` from now, replacing the one armed before.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Milliseconds until the armed tick; -1 when none is armed.
    virtual int remainingTime() const = 0;

signals:
    void ticked();
};

// Makes the tickers of views that redraw as time passes.
class FrameTickers
{
public:
    virtual ~FrameTickers() = default;
    // A frame lands on its step with a precise ticker; a coarse one, for redraws that
    // may come up to 5 % late, shares its wake-up with others of the moment.
    virtual FrameTicker *make(QObject *parent, Qt::TimerType type = Qt::PreciseTimer) const = 0;
};

// Single-shot timers of the event loop: the composition root makes the run's one and hands
// it down, as it does the clock.
class TimerFrameTickers final : public FrameTickers
{
public:
    FrameTicker *make(QObject *parent, Qt::TimerType type = Qt::PreciseTimer) const override;
};
