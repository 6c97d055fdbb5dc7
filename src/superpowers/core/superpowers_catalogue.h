// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "model/superpowers/superpower_definition.h"

namespace Superpowers
{

// The catalogue made from the "Superpowers" file's bytes: its definitions in file order,
// or none at all when the file is missing or refused.
QList<SuperpowerDefinition> catalogue(const std::optional<QByteArray> &json);

// The first definition with exactly `id`; none for an absent id.
std::optional<SuperpowerDefinition> definition(
    const QList<SuperpowerDefinition> &definitions, const std::optional<QString> &id);

} // namespace Superpowers
