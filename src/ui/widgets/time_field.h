// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTimeEdit>

// Every field that takes a time of day, alone or after a date. A click into it selects the
// part clicked (the hours, the minutes, the day...) as Tab and the arrow keys do, and a
// digit typed over the whole text (Ctrl+A) starts again at the first part, so the digits
// typed next replace it: with only a cursor before a full part, or the whole text
// selected, Qt's field turns every digit away.
class TimeField : public QDateTimeEdit
{
    Q_OBJECT
public:
    // A time alone; `setDisplayFormat` with a date in it makes a date and time field.
    explicit TimeField(QWidget *parent = nullptr);
    TimeField(const QDateTime &value, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUp();
};
