// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/document/document_merge.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

#include "model/json/json_tree.h"

namespace DocumentMerge
{

namespace
{

// One member of an object (by its name) or one record of a list (by its "id").
struct Entry {
    QString key;
    JsonValue value; // of a member, also where its name is
};

// One side of an object or list, keyed.
struct Keyed {
    std::vector<Entry> entries;
    QHash<QString, qsizetype> index;

    const Entry *find(const QString &key) const
    {
        const auto found = index.constFind(key);
        return found == index.cend() ? nullptr : &entries[size_t(*found)];
    }
};

// None when `keyOf` gives none for a child or a key repeats.
template <class KeyOf> std::optional<Keyed> keyedBy(const JsonValue &container, KeyOf keyOf)
{
    Keyed keyed;
    keyed.entries.reserve(size_t(container.size()));
    JsonValue child = container.firstChild();
    for (qsizetype i = 0; i < container.size(); ++i) {
        const std::optional<QString> key = keyOf(child);
        if (!key || keyed.index.contains(*key))
            return std::nullopt;
        keyed.index.insert(*key, qsizetype(keyed.entries.size()));
        keyed.entries.push_back({ *key, child });
        child = child.nextSibling();
    }
    return keyed;
}

std::optional<Keyed> membersOf(const JsonValue &object)
{
    return keyedBy(object, [](const JsonValue &member) { return std::optional(member.key()); });
}

// Every element a record with its own non-empty text id.
std::optional<Keyed> recordsOf(const JsonValue &array)
{
    return keyedBy(array, [](const JsonValue &element) -> std::optional<QString> {
        const JsonValue id = element.member(QLatin1String("id"));
        if (element.fault() || id.type() != JsonValue::Type::String || id.fault())
            return std::nullopt;
        QString key = id.toString();
        if (key.isEmpty())
            return std::nullopt;
        return key;
    });
}

// Whether `side` put the entries it shares with `base` in another order.
bool reordered(const Keyed &base, const Keyed &side)
{
    qsizetype last = -1;
    for (const Entry &entry : side.entries) {
        const auto found = base.index.constFind(entry.key);
        if (found == base.index.cend())
            continue;
        if (*found < last)
            return true;
        last = *found;
    }
    return false;
}

class Merger
{
public:
    bool conflicts = false;
    bool changedOurs = false;
    Untouched untouched;

    // Both values present; `base` invalid when neither side had it before.
    void value(
        const JsonValue &base, const JsonValue &ours, const JsonValue &theirs, QByteArray &out)
    {
        if (theirs.sameAs(base) || ours.sameAs(theirs)) {
            ours.appendJson(out);
            return;
        }
        if (ours.sameAs(base)) {
            changedOurs = true;
            theirs.appendJson(out);
            return;
        }
        const bool baseAbsent = !base.isValid();
        const auto bothAre = [&](JsonValue::Type type) {
            return ours.type() == type && theirs.type() == type && !ours.fault() && !theirs.fault()
                && (baseAbsent || (base.type() == type && !base.fault()));
        };
        if (bothAre(JsonValue::Type::Object)) {
            const auto b = baseAbsent ? std::optional<Keyed>(Keyed {}) : membersOf(base);
            const auto o = membersOf(ours);
            const auto t = membersOf(theirs);
            if (b && o && t) {
                keyed(*b, *o, *t, true, out);
                return;
            }
        } else if (bothAre(JsonValue::Type::Array)) {
            const auto b = baseAbsent ? std::optional<Keyed>(Keyed {}) : recordsOf(base);
            const auto o = recordsOf(ours);
            const auto t = recordsOf(theirs);
            if (b && o && t) {
                keyed(*b, *o, *t, false, out);
                return;
            }
        }
        conflicts = true;
        ours.appendJson(out);
    }

private:
    // What stays of one entry, written to `out`; false when it goes.
    bool entry(const Keyed &base, const Entry *ours, const Entry *theirs, const QString &key,
        QByteArray &out)
    {
        const Entry *before = base.find(key);
        if (ours && theirs) {
            const JsonValue start = before ? before->value : JsonValue();
            if (m_depth == 1 && untouched && untouched(key) && !theirs->value.sameAs(start)
                && !theirs->value.sameAs(ours->value)) {
                changedOurs = true;
                theirs->value.appendJson(out);
                return true;
            }
            value(start, ours->value, theirs->value, out);
            return true;
        }
        const Entry *only = ours ? ours : theirs;
        if (before) {
            // The other side removed it: it goes unless this side changed it. Ours stays
            // (and says so); theirs goes, as every conflict takes ours.
            if (only->value.sameAs(before->value)) {
                changedOurs = changedOurs || ours;
                return false;
            }
            conflicts = true;
            if (!ours)
                return false;
        }
        changedOurs = changedOurs || !ours;
        only->value.appendJson(out);
        return true;
    }

    void write(const Keyed &base, const Entry *ours, const Entry *theirs, bool members, bool &first,
        QByteArray &out)
    {
        const Entry &named = ours ? *ours : *theirs;
        const qsizetype start = out.size();
        if (!first)
            out += ',';
        if (members) {
            out += '"';
            out += named.value.rawKey();
            out += "\":";
        }
        if (entry(base, ours, theirs, named.key, out))
            first = false;
        else
            out.truncate(start);
    }

    // Objects by member name, lists of records by id. The order is ours, unless only
    // theirs changed it; what one side alone has follows the entry it followed there.
    void keyed(
        const Keyed &base, const Keyed &ours, const Keyed &theirs, bool members, QByteArray &out)
    {
        ++m_depth;
        keyedAtDepth(base, ours, theirs, members, out);
        --m_depth;
    }

    // How deep the entries being merged are: 1 for the top level's members.
    int m_depth = 0;

    void keyedAtDepth(
        const Keyed &base, const Keyed &ours, const Keyed &theirs, bool members, QByteArray &out)
    {
        const bool oursReordered = reordered(base, ours);
        const bool theirsReordered = reordered(base, theirs);
        if (oursReordered && theirsReordered && reordered(ours, theirs))
            conflicts = true;
        const bool theirOrder = theirsReordered && !oursReordered;
        changedOurs = changedOurs || theirOrder;
        const Keyed &leading = theirOrder ? theirs : ours;
        const Keyed &other = theirOrder ? ours : theirs;

        // Entries only the other side has, after the leading side's entry they followed.
        std::vector<const Entry *> atStart;
        QHash<qsizetype, std::vector<const Entry *>> after;
        qsizetype previous = -1;
        for (const Entry &entry : other.entries) {
            const auto found = leading.index.constFind(entry.key);
            if (found != leading.index.cend()) {
                previous = *found;
                continue;
            }
            (previous < 0 ? atStart : after[previous]).push_back(&entry);
        }

        bool first = true;
        const auto writeOther = [&](const Entry *entry) {
            write(base, theirOrder ? entry : nullptr, theirOrder ? nullptr : entry, members, first,
                out);
        };
        out += members ? '{' : '[';
        for (const Entry *entry : atStart)
            writeOther(entry);
        for (qsizetype i = 0; i < qsizetype(leading.entries.size()); ++i) {
            const Entry &entry = leading.entries[size_t(i)];
            const Entry *match = other.find(entry.key);
            write(base, theirOrder ? match : &entry, theirOrder ? &entry : match, members, first,
                out);
            if (const auto followers = after.constFind(i); followers != after.cend()) {
                for (const Entry *follower : *followers)
                    writeOther(follower);
            }
        }
        out += members ? '}' : ']';
    }
};

// How many members and records (by id) one of two values has that the other lacks or
// holds otherwise, counted where they differ.
qsizetype distance(const JsonValue &a, const JsonValue &b)
{
    if (a.sameAs(b))
        return 0;
    const auto keyedDistance = [](const std::optional<Keyed> &x, const std::optional<Keyed> &y) {
        if (!x || !y)
            return qsizetype(1);
        qsizetype apart = 0;
        for (const Entry &entry : x->entries) {
            const Entry *other = y->find(entry.key);
            apart += other ? distance(entry.value, other->value) : 1;
        }
        for (const Entry &entry : y->entries)
            apart += x->find(entry.key) ? 0 : 1;
        return apart;
    };
    const auto both = [&](JsonValue::Type type) {
        return a.type() == type && b.type() == type && !a.fault() && !b.fault();
    };
    if (both(JsonValue::Type::Object))
        return keyedDistance(membersOf(a), membersOf(b));
    if (both(JsonValue::Type::Array))
        return keyedDistance(recordsOf(a), recordsOf(b));
    return 1;
}

bool isObject(const Result<JsonTree> &tree)
{
    return tree.ok() && tree.value().root().type() == JsonValue::Type::Object;
}

} // namespace

std::optional<Merged> merge(
    const QByteArray &base, const QByteArray &ours, const QByteArray &theirs)
{
    bool given = false;
    return merge(
        [&]() -> std::optional<QByteArray> {
            if (std::exchange(given, true))
                return std::nullopt;
            return base;
        },
        ours, theirs);
}

std::optional<Merged> merge(const Bases &bases, const QByteArray &ours, const QByteArray &theirs,
    const Untouched &untouched)
{
    const auto ourTree = JsonTree::parse(ours);
    const auto theirTree = JsonTree::parse(theirs);
    if (!isObject(ourTree) || !isObject(theirTree))
        return std::nullopt;
    const JsonValue theirRoot = theirTree.value().root();
    // Older documents drift further from theirs: past this many in a row that were all
    // farther than the nearest so far, the search ends. One as near as it keeps it going:
    // theirs may have started from a document many saves back that differed from the
    // newer ones only where theirs differs from them all.
    constexpr int kPastNearest = 8;
    std::optional<JsonTree> nearest;
    qsizetype nearestDistance = 0;
    int fartherInARow = 0;
    while (const std::optional<QByteArray> base = bases()) {
        Result<JsonTree> tree = JsonTree::parse(*base);
        if (!isObject(tree))
            continue;
        const qsizetype apart = distance(tree.value().root(), theirRoot);
        if (!nearest || apart < nearestDistance) {
            nearestDistance = apart;
            nearest = std::move(tree.value());
        }
        fartherInARow = apart > nearestDistance ? fartherInARow + 1 : 0;
        if (fartherInARow >= kPastNearest)
            break;
        // Theirs is this one with one change at most: an older one cannot be nearer but
        // by being theirs itself, and the newest is the likelier start.
        if (apart <= 1)
            break;
    }
    if (!nearest)
        return std::nullopt;
    Merged result;
    result.document.reserve(std::max(ours.size(), theirs.size()) + 64);
    Merger merger;
    merger.untouched = untouched;
    merger.value(nearest->root(), ourTree.value().root(), theirRoot, result.document);
    result.conflicts = merger.conflicts;
    result.changedOurs = merger.changedOurs;
    return result;
}

bool holdsMore(const QByteArray &other, const QByteArray &document)
{
    // Merged with nothing in common: what only `other` has is taken from it, and where the
    // two hold a value otherwise, it conflicts.
    const std::optional<Merged> merged = merge(QByteArrayLiteral("{}"), document, other);
    return merged && (merged->changedOurs || merged->conflicts);
}

} // namespace DocumentMerge
