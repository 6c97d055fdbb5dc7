// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/time_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace
{

// Tall enough to aim at with a pointer, as the kit's other fields are.
constexpr int kLeastHeight = 36;

} // namespace

TimeField::TimeField(QWidget *parent)
    : QDateTimeEdit(QTime(0, 0), parent)
{
    setUp();
}

TimeField::TimeField(const QDateTime &value, QWidget *parent)
    : QDateTimeEdit(value, parent)
{
    setUp();
}

void TimeField::setUp()
{
    setMinimumHeight(kLeastHeight);
    lineEdit()->installEventFilter(this);
}

bool TimeField::eventFilter(QObject *watched, QEvent *event)
{
    // The press has placed the cursor; a drag that selected something keeps it.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && !lineEdit()->hasSelectedText())
        setSelectedSection(currentSection());
    return QDateTimeEdit::eventFilter(watched, event);
}

void TimeField::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.front().isDigit() && sectionCount() > 1
        && lineEdit()->selectedText() == lineEdit()->text()) {
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
    }
    QDateTimeEdit::keyPressEvent(event);
}
