// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/frame_ticker.h"

#include <QTimer>

namespace
{

class TimerFrameTicker final : public FrameTicker
{
public:
    TimerFrameTicker(QObject *parent, Qt::TimerType type)
        : FrameTicker(parent)
    {
        // Single-shot, so each start arms one tick; starting an active QTimer restarts it, which
        // replaces the tick armed before.
        m_timer.setSingleShot(true);
        m_timer.setTimerType(type);
        connect(&m_timer, &QTimer::timeout, this, &FrameTicker::ticked);
    }

    void start(int milliseconds) override { m_timer.start(milliseconds); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    // QTimer gives -1 when it is not active, as the interface requires.
    int remainingTime() const override { return m_timer.remainingTime(); }

private:
    QTimer m_timer;
};

} // namespace

FrameTicker *TimerFrameTickers::make(QObject *parent, Qt::TimerType type) const
{
    // The ticker belongs to `parent` as a QObject child; with a null parent the caller owns it.
    return new TimerFrameTicker(parent, type);
}
