#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "app/page.h"
#include "model/app_language.h"
#include "model/calendar.h"
#include "model/idle_break.h"
#include "model/instant.h"
#include "model/saved_state.h"
#include "model/wellbeing_kind.h"

class Store;

// What the main window's views need of the one store: its published values, its
// actions and the few rules they read through it. The application hands the views an
// implementation over the real store; tests use a fake.
class WindowStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Published values.
    virtual const SavedState &data() const = 0;
    virtual Instant now() const = 0;
    virtual Page page() const = 0;
    virtual void setPage(Page page) = 0;
    virtual std::optional<QString> error() const = 0;
    virtual void clearError() = 0;

    // Changes the document in place, publishes the change and saves.
    virtual void change(const std::function<void(SavedState &)> &edit) = 0;

    // Derived values.
    virtual QString status() const = 0;
    virtual QString focusText() const = 0;
    virtual AppLanguage language() const = 0;
    virtual const Calendar &calendar() const = 0;
    // The clock's time at the moment of the call (not the last tick's `now`).
    virtual Instant clockNow() const = 0;
    // The real store behind this window, for pages that work on it directly (the
    // Reminders page and the reminder editor); none for a test's fake.
    virtual Store *store() { return nullptr; }

    // Actions.
    virtual void setLanguage(AppLanguage language) = 0;
    virtual void finishOnboarding() = 0;
    virtual void startFocus(qint64 minutes) = 0;
    virtual void stopFocus() = 0;
    // Shows the focus-complete visit as a preview with its sound; records nothing.
    virtual void previewFocusCompletion() = 0;
    virtual void pauseReminders(std::optional<Instant> until, bool presenting) = 0;
    virtual void resumeReminders() = 0;

    // The Settings page: each writes one preference and saves at once.
    virtual void setName(const QString &name) = 0;
    virtual void setCompanionEnabled(bool on) = 0;
    virtual void setAnimateCharacter(bool on) = 0;
    virtual void setAudioMode(const QString &mode) = 0;
    virtual void setSound(bool on) = 0;
    virtual void setNotificationSound(const QString &name) = 0;
    virtual void setSoundVolume(double volume) = 0;
    virtual void setQuietEnabled(bool on) = 0;
    virtual void setQuietStart(int hour) = 0;
    virtual void setQuietEnd(int hour) = 0;
    // Plays the water reminder's sound under the current choices, even with audio off.
    virtual void previewAudio() = 0;
    // Puts `sentence` in the main window's error banner.
    virtual void showError(const QString &sentence) = 0;

    // Rules read through the store.
    virtual int wellbeingCount(WellbeingKind kind, Instant day) const = 0;
    // Whole minutes of `day` covered by the breaks (and the one in progress).
    virtual qint64 activityMinutes(const QList<IdleBreak> &breaks, Instant day,
                                   const std::optional<IdleBreak> &ongoing) const = 0;
    virtual QString activityLabel(qint64 minutes) const = 0;
    // The idle span in progress once it has passed five minutes.
    virtual std::optional<IdleBreak> ongoingIdleBreak() const = 0;

signals:
    // Any published value changed (the tick's `now` included).
    void changed();
};
