/*
 * Preferences over a FakeStoreView's document for tests. Each setter changes the shared `state` in
 * place and then calls the store's `saved()`, which counts a save and publishes a new revision;
 * the named actions also append their name to the store's `calls`.
 */
#pragma once

#include "app/user_settings.h"
#include "model/document/document_edits.h"
#include "support/fake_store_view.h"

// The preferences over a fake store's document; the setters and their limits are the
// store's own (`UserSettings`).
class FakeUserSettings final : public UserSettings, private FakeStoreDoor
{
public:
    using FakeStoreDoor::FakeStoreDoor;

    AppLanguage language() const override
    {
        // An unset language reads as English before `supported` is applied to it.
        return supported(m_store.state.preferences.language.value_or(AppLanguage::english));
    }
    void setLanguage(AppLanguage language) override
    {
        m_store.calls << QStringLiteral("setLanguage");
        DocumentEdits::setLanguage(m_store.state, language);
        m_store.saved();
    }
    void finishOnboarding() override
    {
        m_store.calls << QStringLiteral("finishOnboarding");
        // Onboarding is finished against the hand-set `clock`, not the tick's `nowValue`, in the
        // fake's own calendar.
        DocumentEdits::finishOnboarding(m_store.state, m_store.clock, m_store.calendar());
        m_store.saved();
    }
    void previewAudio() override { m_store.calls << QStringLiteral("previewAudio"); }

protected:
    // The base class's preference setters come through here: the edit runs on the document in
    // place and counts as one save, with nothing added to `calls`.
    void editPreferences(const std::function<void(Preferences &)> &edit) override
    {
        edit(m_store.state.preferences);
        m_store.saved();
    }
};
