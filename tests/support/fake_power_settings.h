/*
 * The superpowers' settings over a fake store's document. Reads look the setting up in the state's
 * superpowers. Writes log "setPowerSetting " with the id, apply DocumentEdits::setPowerSetting and
 * mark the store saved.
 */
#pragma once

#include "app/power_settings.h"
#include "model/document/document_edits.h"
#include "support/fake_store_view.h"

// The superpowers' settings over a fake store's document, with the store's own edit.
class FakePowerSettings final : public PowerSettings, private FakeStoreDoor
{
public:
    using FakeStoreDoor::FakeStoreDoor;

    SuperpowerSetting powerSetting(const QString &id) const override
    {
        // With no superpowers in the document, a default SuperpowerState answers the lookup.
        return m_store.state.superpowers.value_or(SuperpowerState {}).setting(id);
    }
    void setPowerSetting(const QString &id, const SuperpowerSetting &setting) override
    {
        m_store.calls << QStringLiteral("setPowerSetting ") + id;
        DocumentEdits::setPowerSetting(m_store.state, id, setting);
        m_store.saved();
    }
    void previewPower(const SuperpowerDefinition &definition) override
    {
        // A preview is only logged, with the definition's id, and changes nothing.
        m_store.calls << QStringLiteral("previewPower ") + definition.id;
    }
};
