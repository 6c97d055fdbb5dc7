// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/superpowers/superpower_definition.h"

namespace Superpowers
{

// The catalogue from the deployment file "Superpowers", read once per run; empty when
// the file is missing or refused.
const QList<SuperpowerDefinition> &definitions();

// The first catalogue definition with exactly `id`; none for an absent id.
std::optional<SuperpowerDefinition> definition(const std::optional<QString> &id);

} // namespace Superpowers
