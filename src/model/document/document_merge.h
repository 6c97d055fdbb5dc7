// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

// Two versions of one JSON document that grew apart from a common base, merged in three
// ways: what only one side changed is taken from it, objects merge key by key, and lists
// of records with an "id" merge record by record (a record one side added or changed
// stays, one side removed goes unless the other changed it). Where both sides changed
// one value differently, ours is taken and the merge says so. Values compare by what
// they mean (30 is 30.0, "\u00e9" is "é", members in any order), and every value taken
// keeps its bytes: numbers and texts of other programs come back exactly as written.
// Members and records keep ours' order unless only theirs changed it, and what one side
// alone added follows what it followed there.
namespace DocumentMerge
{

struct Merged {
    QByteArray document; // compact JSON
    bool conflicts = false; // ours was taken over a different change of theirs
    bool changedOurs = false; // something of theirs (a value, an entry gone, an order) is in it
};

// None when any of the three is not a JSON object.
std::optional<Merged> merge(
    const QByteArray &base, const QByteArray &ours, const QByteArray &theirs);

// The same when it is not known which of several documents theirs started from (another
// program that read the file a moment before Kelvo replaced it): `bases` gives them one
// at a time, newest first, none once there are no more, and the one nearest to theirs,
// the newest of the nearest, is taken; the search ends early at one that differs from
// theirs in one place at most, or after 8 in a row farther than the nearest so far. None when
// none of them, ours or theirs is a JSON object.
using Bases = std::function<std::optional<QByteArray>()>;
// `untouched` names the top-level members ours never changes (those the program does not
// know): where ours holds another value than the base there, that came from an earlier
// outside write, not from ours, so theirs is taken wherever it changed one, never a conflict.
using Untouched = std::function<bool(const QString &name)>;
std::optional<Merged> merge(const Bases &bases, const QByteArray &ours, const QByteArray &theirs,
    const Untouched &untouched = {});

// Whether `other` holds anything `document` does not: a member or record it lacks, or one
// it holds otherwise. What `other` lacks does not count. False when either is no object.
bool holdsMore(const QByteArray &other, const QByteArray &document);

} // namespace DocumentMerge
