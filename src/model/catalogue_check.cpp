// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/catalogue_check.h"

#include <QSet>
#include <QtGlobal>

namespace CatalogueCheck
{

std::optional<QString> firstDuplicate(const QStringList &ids)
{
    QSet<QString> seen;
    seen.reserve(ids.size());
    // Stops at the second sighting: for a, b, a, b it returns a, and an empty list returns
    // nothing.
    for (const QString &id : ids) {
        if (seen.contains(id))
            return id;
        seen.insert(id);
    }
    return std::nullopt;
}

void requireUnique(const char *table, const QStringList &ids)
{
    // qFatal ends the program, naming the table and the repeated id.
    if (const auto repeated = firstDuplicate(ids))
        qFatal("%s: the id \"%s\" occurs twice", table, qUtf8Printable(*repeated));
}

} // namespace CatalogueCheck
