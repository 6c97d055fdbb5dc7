#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

class QLabel;
class RingView;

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

private:
    void refresh();

    QString m_title;
    int m_count;
    int m_goal;
    QColor m_color;
    RingView *m_ring;
    QLabel *m_figures;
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
