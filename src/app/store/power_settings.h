// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/superpowers/superpower_definition.h"
#include "model/superpowers/superpower_state.h"

// The superpowers' settings, as the Character page's section changes them.
class PowerSettings
{
public:
    virtual ~PowerSettings() = default;

    // The setting in force for a superpower (the default one when none is stored).
    virtual SuperpowerSetting powerSetting(const QString &id) const = 0;
    // Stores a whole setting and saves; the id "break" restarts the work count.
    virtual void setPowerSetting(const QString &id, const SuperpowerSetting &setting) = 0;
    // Shows the superpower's visit at the notch without sound; records nothing.
    virtual void previewPower(const SuperpowerDefinition &definition) = 0;
};
