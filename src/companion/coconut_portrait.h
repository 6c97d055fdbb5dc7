// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

#include "companion/character_clock.h"
#include "platform/frame_ticker.h"

class Clock;
class ReduceMotion;

// The companion offering a coconut: a seven-second loop brings the held-out coconut a
// little forward and lets a smile fade in and out. Shown by no screen today.
namespace CoconutMotion
{
inline constexpr double kLoop = 7.0;
inline constexpr double kAspect = 1152.0 / 1377.0; // width : height of the artwork

// The loop phase: seconds modulo 7, keeping the sign of the dividend.
double phase(double elapsed);
double offer(double phase);
double expression(double phase);
// The artwork's box in a view of the given size, centred.
QRectF box(QSizeF view);
} // namespace CoconutMotion

// One moment of the loop. Without artwork it draws nothing.
namespace CoconutFrame
{
void paint(QPainter &painter, QSizeF view, const std::optional<QImage> &artwork,
    const std::optional<QImage> &smile, double offer, double expression);
}

class CoconutPortrait : public QWidget
{
    Q_OBJECT

public:
    CoconutPortrait(const Clock &clock, const ReduceMotion &reduceMotion,
        const FrameTickers &frames, bool enabled = true, QWidget *parent = nullptr);
    static constexpr int kFrameMilliseconds = 1000 / 30;

    // Whether the loop runs now (enabled, motion allowed).
    bool animating() const;
    bool timerActive() const { return m_ticker->isActive(); }
    // The two values drawn at the clock's current time.
    double currentOffer() const;
    double currentExpression() const;

    static const std::optional<QImage> &artwork();
    static const std::optional<QImage> &smile();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateTimer();
    void tick();

    const ReduceMotion *m_reduceMotion;
    bool m_enabled;
    CharacterClock m_clock;
    FrameTicker *m_ticker;
};
