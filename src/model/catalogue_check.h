// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The fixed catalogues are looked up by id and the first match wins, so a repeated id
// would silently hide an entry. Each table is checked once, when it is built.
namespace CatalogueCheck
{

// The first id that occurs a second time in `ids`, in list order; nothing when all differ.
std::optional<QString> firstDuplicate(const QStringList &ids);

// Stops the program when `ids` repeats one: a repeated id is a defect of the table,
// not something a user can cause, and must not reach a visit.
void requireUnique(const char *table, const QStringList &ids);

} // namespace CatalogueCheck
