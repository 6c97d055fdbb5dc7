// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "insights/core/insight_day.h"
#include "ui/window/sheet.h"

class QLabel;
class QVBoxLayout;
class ShapeButton;

// The per-day details: every day of the period, newest first, with all the page knows of
// it. Window-modal over the main window; "Done" closes it.
class DetailsSheet : public Sheet
{
    Q_OBJECT
public:
    explicit DetailsSheet(QWidget *parent = nullptr);

    // `dates` are the rows' date lines, in the order of `days` (oldest first).
    void setDays(int period, const QList<InsightDay> &days, const QStringList &dates);

private:
    struct Row {
        QWidget *frame;
        std::array<QLabel *, 4> lines;
    };

    QLabel *m_title;
    ShapeButton *m_done;
    QVBoxLayout *m_list;
    QList<Row> m_rows;
};
