#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/superpowers/power_reading.h"
#include "model/superpowers/superpower_definition.h"

namespace Superpowers
{

// The catalogue from the deployment file "Superpowers", read once per run; empty when
// the file is missing or refused.
const QList<SuperpowerDefinition> &definitions();

// The first catalogue definition with exactly `id`; none for an absent id.
std::optional<SuperpowerDefinition> definition(const std::optional<QString> &id);

// One reading of the computer's battery, asked of the system at this call: the desktop's
// power service when it answers, else the kernel's power supply folders. Nothing when
// there is no battery. Kept for the battery superpower, which nothing evaluates yet.
std::optional<PowerReading> battery();

} // namespace Superpowers
