// SPDX-License-Identifier: GPL-3.0-or-later
#include "superpowers/core/superpowers_catalogue.h"

namespace Superpowers
{

QList<SuperpowerDefinition> catalogue(const std::optional<QByteArray> &json)
{
    if (!json)
        return {};
    // A refused file leaves the user without superpowers, never half of them.
    const Result<QList<SuperpowerDefinition>> loaded = SuperpowerDefinition::load(*json);
    return loaded.ok() ? loaded.value() : QList<SuperpowerDefinition>();
}

std::optional<SuperpowerDefinition> definition(
    const QList<SuperpowerDefinition> &definitions, const std::optional<QString> &id)
{
    if (!id)
        return std::nullopt;
    for (const SuperpowerDefinition &d : definitions) {
        if (d.id == *id)
            return d;
    }
    return std::nullopt;
}

} // namespace Superpowers
