// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLabel>

// One line of plain text in two colours: a lead run, then a second run right after it.
// Plain text keeps every space as written (rich text would fold them into one), and the
// label measures and reads as the whole line.
class TwoToneLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TwoToneLabel(QWidget *parent = nullptr);

    // Updates only when something changed.
    void setRuns(
        const QString &lead, const QColor &leadColor, const QString &rest, const QColor &restColor);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_lead;
    QString m_rest;
    QColor m_leadColor;
    QColor m_restColor;
};
