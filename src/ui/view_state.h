#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

#include "model/instant.h"
#include "model/reminder.h"

// The main window's transient interface state; never saved.
class ViewState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool planning = false;
    int inspirationIndex = 0;
    std::optional<Reminder> editing;
    std::optional<Reminder> deleting;
    bool customFocus = false;
    int focusLength = 25;
    bool loginEnabled = false;
    // The Journal page's unsaved texts by the start of their day, kept while the page
    // is away so that leaving it loses no typing.
    QMap<Instant, QString> journalDrafts;

    // Call after changing a field so the views redraw.
    void publish() { emit changed(); }

signals:
    void changed();
};
