// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

#include "model/time/instant.h"

class Clock;
class FrameTicker;
class FrameTickers;
class QLabel;
class ReduceMotion;
class RingView;
class SymbolView;

// Small self-contained progress views over plain values (no store).

namespace ProgressText
{
// Spoken label of a wellness ring: "Water: 4 of 6 acknowledged check-ins".
QString wellnessRingLabel(const QString &title, int count, int goal);
QString wellnessRingTooltip(const QString &title);
} // namespace ProgressText

// One ring for one daily count against a goal, with a symbol inside.
class WellnessRing : public QWidget
{
    Q_OBJECT
public:
    WellnessRing(const QString &title, const QString &symbol, int count, int goal,
        const QColor &color, QWidget *parent = nullptr);
    double fraction() const;

    void setTitle(const QString &title);
    void setSymbol(const QString &symbol);
    void setCount(int count);
    void setGoal(int goal);
    void setColor(const QColor &color);

private:
    void refresh();

    QString m_title;
    int m_count;
    int m_goal;
    QColor m_color;
    RingView *m_ring;
    SymbolView *m_symbol;
    QLabel *m_figures;
    QLabel *m_titleLabel;
};

// Four concentric rings (tasks, water, move, rest) with a legend.
class TodayProgressDiagram : public QWidget
{
    Q_OBJECT
public:
    TodayProgressDiagram(
        int completed, int total, int water, int move, int rest, QWidget *parent = nullptr);
    static QList<QColor> colors();
    QList<double> fractions() const;

private:
    QList<QString> legendValues() const;

    int m_completed, m_total, m_water, m_move, m_rest;
};

namespace ProgressWatcherRules
{
// Opacity of the blink frame `seconds` after the view's clock started: a half sine wave
// over 6.9 < p < 7.16 of each 7.7 s cycle; 0 when not animating.
double blinkWeight(double seconds, bool enabled, bool reduceMotion);
// The two frames cut from a side-by-side image: left half, then right half.
QList<QImage> frames(const QImage &sheet);
} // namespace ProgressWatcherRules

// The moment one watcher started: its blink cycle counts from here for as long as the
// view lives, whatever it redraws.
class ProgressWatcherClock
{
public:
    explicit ProgressWatcherClock(const Clock &clock);
    Instant started() const { return m_started; }
    // Seconds since `started` at the clock's current time.
    double elapsed() const;

private:
    const Clock *m_clock;
    Instant m_started;
};

// The companion holding the card edge, blinking every 7.7 s; a complete view no page
// places yet. Never takes clicks; with reduced motion it stays on the base artwork.
class ProgressWatcher : public QWidget
{
    Q_OBJECT
public:
    ProgressWatcher(bool enabled, const Clock &clock, const FrameTickers &tickers,
        const ReduceMotion &reduceMotion, QWidget *parent = nullptr);

    // Whether a redraw is armed for the next 1/24 s.
    bool animating() const;
    // The blink frame's opacity now.
    double blinkWeight() const;
    // The two halves of "KelvoProgressWatcher", cut once for every watcher.
    static const QList<QImage> &sharedFrames();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateTicker();
    // The two eye regions, their rims softened, for the widget's size and scale: made once
    // per size, not for every frame of a blink.
    const QImage &eyeMask();

    bool m_enabled;
    const ReduceMotion *m_reduceMotion;
    ProgressWatcherClock m_clock;
    FrameTicker *m_ticker;
    QImage m_eyeMask;
};
