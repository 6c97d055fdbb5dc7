// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

// The application's widget-wide filters (the wheel guard, the focus scroller, Return on
// buttons, the app-wide shortcuts) behind one filter on the application. Every event of
// the program passes the application's filters, the timers' too, all day with the window
// closed; this one lets everything that is not for a widget through at once, instead of
// each filter looking at it in turn.
class WidgetEventFilters : public QObject
{
    Q_OBJECT
public:
    // Shows `filter` every event for a widget until `filter` is destroyed; the latest added
    // sees each event first, as with QObject::installEventFilter.
    static void add(QObject *filter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WidgetEventFilters(QObject *application);

    QList<QObject *> m_filters;
};
