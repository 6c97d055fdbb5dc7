// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input/widget_event_filters.h"

#include <QCoreApplication>
#include <QPointer>

WidgetEventFilters::WidgetEventFilters(QObject *application)
    : QObject(application)
{
    application->installEventFilter(this);
}

void WidgetEventFilters::add(QObject *filter)
{
    // Made by the first add and owned by the application. Through the QPointer, a later add builds
    // a new one if it was destroyed.
    static QPointer<WidgetEventFilters> shared;
    if (!shared)
        shared = new WidgetEventFilters(QCoreApplication::instance());
    WidgetEventFilters *filters = shared;
    filters->m_filters.prepend(filter);
    connect(filter, &QObject::destroyed, filters,
        [filters, filter] { filters->m_filters.removeAll(filter); });
}

bool WidgetEventFilters::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    // A copy: a filter may end another one, or itself, on the way.
    const QList<QObject *> filters = m_filters;
    for (QObject *filter : filters) {
        // Checked against the live list, so a filter removed during this event, by its own or
        // another's destruction, is skipped and not called.
        if (m_filters.contains(filter) && filter->eventFilter(watched, event))
            return true;
    }
    return false;
}
