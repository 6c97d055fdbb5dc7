// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QWidget>

#include <array>

#include "insights/core/insight_day.h"

namespace InsightsUi
{

// Small painted pieces of the Insights page. Each is one accessibility element with the
// name the page gives it.

// A round or rounded button that shows one symbol: the chart headings' chevron, the
// inspiration arrows.
class InsightSymbolButton : public QAbstractButton
{
    Q_OBJECT
public:
    InsightSymbolButton(
        const QString &symbol, int padding, qreal radius, QColor fill, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    int m_padding;
    qreal m_radius;
    QColor m_fill;
};

// A glance ring with its figures and title under it.
class SummaryRing : public QWidget
{
    Q_OBJECT
public:
    SummaryRing(
        const QString &title, const QString &symbol, QColor color, QWidget *parent = nullptr);

    void setFigures(std::int64_t count, std::int64_t goal);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_symbol;
    QColor m_color;
    QString m_figures;
    double m_fraction = 0;
};

// One day of the task chart: a bar of its own share over a track, weekday and figures.
class TaskColumn : public QWidget
{
    Q_OBJECT
public:
    explicit TaskColumn(QWidget *parent = nullptr);
    void setDay(const InsightDay &day, const QString &weekday, const QString &label);
    qreal barHeight() const { return m_bar; }

    static constexpr int kWidth = 34;
    static constexpr int kTrack = 82;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_bar = 0;
    QString m_weekday;
    QString m_figures;
};

// One day of the wellbeing chart: four goal tiles, weekday and score.
class WellbeingColumn : public QWidget
{
    Q_OBJECT
public:
    WellbeingColumn(const std::array<QColor, 4> &colors, QWidget *parent = nullptr);
    void setDay(const InsightDay &day, const QString &weekday, const QString &label);
    const std::array<bool, 4> &goals() const { return m_goals; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<QColor, 4> m_colors;
    std::array<bool, 4> m_goals {};
    QString m_weekday;
    QString m_score;
};

// A top-insights row: tinted badge, title, detail and a chevron on a faint rounded
// background; pressing anywhere on it opens the details.
class InsightRowButton : public QAbstractButton
{
    Q_OBJECT
public:
    InsightRowButton(const QString &symbol, QColor color, QWidget *parent = nullptr);
    void setTexts(const QString &title, const QString &detail);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QColor m_color;
    QString m_title;
    QString m_detail;
};

// The legend under the wellbeing chart.
class GoalLegend : public QWidget
{
    Q_OBJECT
public:
    GoalLegend(const std::array<QColor, 4> &colors, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<QColor, 4> m_colors;
};

} // namespace InsightsUi
