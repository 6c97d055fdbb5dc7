// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

#include "app/store/store_view.h"
#include "model/app_language.h"
#include "model/reminders/moment.h"
#include "model/reminders/visit.h"
#include "model/result.h"

// The one store as the shell and its notch panel reach it: what the panel reads (the
// visit on screen, the focus timer), the visit's answers, the tray's pause and preview,
// and the shell's own steps (the saves, sleep and wake). `Store` is the one
// implementation.
class ShellStore : public StoreView
{
    Q_OBJECT
public:
    using StoreView::StoreView;

    // The visit on screen, as the store delivered it, and whether it is a preview.
    virtual const std::optional<Visit> &active() const = 0;
    virtual bool previewing() const = 0;
    // The language the bubble speaks.
    virtual AppLanguage language() const = 0;
    // The running focus session's time left, "MM:SS".
    virtual QString focusText() const = 0;

    // Ends the visit on screen with `outcome` in its records (none for a preview).
    virtual void dismiss(const QString &outcome) = 0;
    // Ends the visit on screen and brings it back in ten minutes.
    virtual void snooze() = 0;
    virtual void stopFocus() = 0;
    // Pauses reminders for an hour, or resumes them when paused.
    virtual void togglePause() = 0;
    // Shows `visit` as a preview without its sound; records nothing.
    virtual void previewCompanion(const Moment &visit) = 0;
    // Writes the whole document; a failure ends in `error` and is tried again on the
    // tick until a save succeeds, which takes the failure's sentence off the banner.
    virtual void save() = 0;
    // The same, for a caller that must know at once: success once the document is on
    // disk, else the failure's description.
    virtual Result<void> saveNow() = 0;
    // The same before the run ends, within a bounded time whatever another program does
    // to the file meanwhile: what it put in place is left beside the document, under a
    // hidden name the next start takes in.
    virtual Result<void> saveBeforeQuitting() = 0;
    // The outcome of a write of the user defaults: a failure shows as a failed save does,
    // and goes with the next write that succeeds.
    virtual void reportSettingsWrite(const Result<void> &written) = 0;
    // The one-instance lock could not be taken; shown unless a failure already is.
    virtual void reportLockFailure(const QString &description) = 0;
    // Where the document is kept.
    virtual const QString &file() const = 0;
    // The computer will sleep or power off: the break in progress is filed, the sleep
    // start recorded and saved before this returns; activity tracking stops.
    virtual void suspendActivity() = 0;
    // The computer woke: the sleep becomes one sleep interval, tracking starts again.
    virtual void resumeActivity() = 0;

signals:
    // A visit is to be shown: the one the store recorded, with its reaction and text.
    void delivered(const Visit &visit);
    // The visit on screen ended.
    void visitEnded();
    // A focus session started or stopped, or reminders were paused or resumed.
    void focusShownChanged();
    void activeChanged();
    void previewingChanged();
};
