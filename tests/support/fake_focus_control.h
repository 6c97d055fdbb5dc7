/*
 * Focus and pausing over a fake store's document. Each change logs its name (startFocus with its
 * minutes) to the store's call list, runs the matching DocumentEdits function on the shared state
 * and marks the store saved. previewFocusCompletion only logs. focusText reads the countdown to
 * the state's focus end at the store's `nowValue`.
 */
#pragma once

#include "app/focus_control.h"
#include "model/document/document_edits.h"
#include "model/reminders/schedule.h"
#include "support/fake_store_view.h"

// Focus and pausing over a fake store's document, with the store's own edits.
class FakeFocusControl final : public FocusControl, private FakeStoreDoor
{
public:
    using FakeStoreDoor::FakeStoreDoor;

    void startFocus(qint64 minutes) override
    {
        m_store.calls << QStringLiteral("startFocus %1").arg(minutes);
        DocumentEdits::startFocus(m_store.state, minutes, m_store.nowValue, m_store.clock);
        m_store.saved();
    }
    void stopFocus() override
    {
        m_store.calls << QStringLiteral("stopFocus");
        DocumentEdits::stopFocus(m_store.state);
        m_store.saved();
    }
    void previewFocusCompletion() override
    {
        // Only recorded: no edit and no save.
        m_store.calls << QStringLiteral("previewFocusCompletion");
    }
    QString focusText() const override
    {
        // Measured from `nowValue`, so the text moves only when the test changes that value.
        return Schedule::countdown(m_store.state.focusEnd, m_store.nowValue);
    }
    void pauseReminders(std::optional<Instant> until, bool presenting) override
    {
        // Logged as plain "pause", without `until` or `presenting`.
        m_store.calls << QStringLiteral("pause");
        DocumentEdits::pauseReminders(m_store.state, until, presenting);
        m_store.saved();
    }
    void resumeReminders() override
    {
        m_store.calls << QStringLiteral("resume");
        DocumentEdits::resumeReminders(m_store.state);
        m_store.saved();
    }
};
