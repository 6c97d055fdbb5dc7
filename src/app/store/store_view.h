// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

#include "app/pages/page.h"
#include "model/document/saved_state.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// What every page reads of the one store: the published document and time, the page
// shown and the banner's error. Pages never edit the document themselves: each change
// goes through the door of its concern (`ReminderBook`, `DayPlan`, `JournalBook`,
// `UserSettings`, `PowerSettings`, `FocusControl`, `VisitPreview`). `Store` is the one
// implementation; view tests read the real one too, its document in memory (`TestStore`).
class StoreView : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual const SavedState &data() const = 0;
    // Moves with every published change of the document, so readers can keep what they
    // derived from it until it moves.
    virtual std::uint64_t dataRevision() const = 0;
    // The last tick's time.
    virtual Instant now() const = 0;
    // The clock's time at the moment of the call (not the last tick's `now`).
    virtual Instant clockNow() const = 0;
    // The calendar of the schedule rules, following the system's zone.
    virtual const Calendar &calendar() const = 0;
    virtual Page page() const = 0;
    virtual void setPage(Page page) = 0;
    // The sentence of the main window's error banner; none clears it.
    virtual const std::optional<QString> &error() const = 0;
    virtual void setError(std::optional<QString> error) = 0;
    // A save failed and has not succeeded since: the store tries it again on its own,
    // and the banner offers to try at once.
    virtual bool saveFailed() const = 0;
    virtual void retrySave() = 0;
    // The one line of what the companion is up to.
    virtual QString status() const = 0;

signals:
    // Any published value changed (the tick's `now` included).
    void changed();
};
