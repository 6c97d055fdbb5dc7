// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/result.h"

// The shortcuts folder the runner serves, and the sample shortcuts shipped for GNOME
// and KDE Plasma.
namespace ShortcutSamples
{

// "$XDG_CONFIG_HOME/Quorvel/shortcuts".
QString folder();

// Makes the folder (owner only) and puts the samples, not executable, under
// "samples/gnome" and "samples/kde" where the runner never looks; files the user
// already has are left alone. Fails when the folder cannot be made.
Result<void> prepare(const QString &folder = ShortcutSamples::folder());

} // namespace ShortcutSamples
