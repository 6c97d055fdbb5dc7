// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

// How a user reaches the part of a time field they mean to type over.
enum class TimeReach { clickHours, clickMinutes, selectAll };

inline const char *reachName(TimeReach reach)
{
    switch (reach) {
    case TimeReach::clickHours:
        return "a click on the hours";
    case TimeReach::clickMinutes:
        return "a click on the minutes";
    case TimeReach::selectAll:
        return "Ctrl+A";
    }
    return "";
}

// One click where the field draws a digit of its time's hours or minutes (the time is the
// last part with a colon), or a click anywhere and Ctrl+A; then the digits typed as keys.
inline void typeTime(QDateTimeEdit *field, TimeReach reach, const QString &digits)
{
    auto *line = field->findChild<QLineEdit *>();
    const QString text = line->text();
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    // The hours' last digit or the minutes' second: either way inside the part.
    const int digit = reach == TimeReach::clickMinutes ? colon + 2 : colon - 1;
    const QFontMetrics metrics(line->font());
    // The line's own margin before its text is 2 pixels; one more lands on the digit.
    const int x = line->contentsRect().left() + line->textMargins().left() + 3
        + metrics.horizontalAdvance(text.left(digit));
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
    if (reach == TimeReach::selectAll)
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, digits);
}
