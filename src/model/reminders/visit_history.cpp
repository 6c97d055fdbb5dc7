// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reminders/visit_history.h"

#include <QHash>
#include <QSharedData>

#include <utility>

#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

// Every field is hashed, extras included, so that tuples equal under the defaulted == always hash
// alike. The tupleIndexes hash relies on this.
size_t qHash(const VisitHistory::Texts &t, size_t seed)
{
    return qHashMulti(
        seed, t.title, t.message, t.outcome, t.superpowerID, t.reactionID, t.soundID, t.extras);
}

// Only ever grows, so an index stays valid in every history that shares it; one that is
// shared is copied before it grows.
struct VisitHistory::Table : QSharedData {
    // Index 0 holds a null text that `indexes` does not list. An interned text therefore never
    // gets 0, which leaves 0 free to mean "none".
    QList<QString> texts { QString() };
    QHash<QString, std::uint32_t> indexes;
    // Index 0 holds the empty extras that a visit without extras points at.
    QList<JsonExtras> extras { JsonExtras() };
    // The distinct tuples. A visit's Packed holds the position of its tuple here, and tupleIndexes
    // maps a tuple back to that position.
    QList<Texts> tuples;
    QHash<Texts, std::uint32_t> tupleIndexes;
};

namespace
{
// The index of `value` in the table's list `values`, added at its end when new. Looked up
// before anything is added, so a long session of the same few values adds none, and a
// shared table is copied only when it grows.
template <typename Shared, typename Values, typename Indexes, typename T>
std::uint32_t interned(Shared &table, Values values, Indexes indexes, const T &value)
{
    // The lookup goes through constData so that a hit never detaches a shared table. Only the
    // non-const dereference below detaches, and it copies the table first when the table is
    // shared.
    const auto &current = *table.constData();
    if (const auto found = (current.*indexes).constFind(value); found != (current.*indexes).cend())
        return *found;
    auto &own = *table;
    (own.*values).append(value);
    // A new value's index is its position at the end; in a list of 5 texts, the sixth gets index
    // 5.
    const auto index = std::uint32_t((own.*values).size() - 1);
    (own.*indexes).insert(value, index);
    return index;
}
} // namespace

VisitHistory::VisitHistory()
    : m_table(new Table)
{
}

// A copy shares both the entry list and the table until one of them changes.
VisitHistory::VisitHistory(const VisitHistory &other) = default;
// A history moved from keeps its table, so that it stays usable, empty.
VisitHistory::VisitHistory(VisitHistory &&other) noexcept
    : m_entries(std::move(other.m_entries))
    , m_table(other.m_table)
{
}

VisitHistory &VisitHistory::operator=(const VisitHistory &other) = default;

VisitHistory &VisitHistory::operator=(VisitHistory &&other) noexcept
{
    m_entries = std::move(other.m_entries);
    m_table = other.m_table;
    return *this;
}

VisitHistory::~VisitHistory() = default;

// Every moment is interned into one fresh table, so texts repeated among them are stored once.
VisitHistory::VisitHistory(const QList<Moment> &moments)
    : VisitHistory()
{
    m_entries.reserve(moments.size());
    for (const Moment &moment : moments)
        m_entries.append(packedOf(moment));
}

// Absent optional texts come back as nullopt from index 0. Optional dates and keys are taken only
// when their flag bit is set, because the packed field holds 0 or a default value otherwise.
Moment VisitHistory::at(qsizetype i) const
{
    const Packed &e = m_entries.at(i);
    const Texts &t = textsOf(e);
    return Moment {
        .id = e.id,
        .title = text(t.title),
        .message = text(t.message),
        .outcome = text(t.outcome),
        .superpowerID = optionalText(t.superpowerID),
        .reactionID = optionalText(t.reactionID),
        .soundID = optionalText(t.soundID),
        .extras = m_table->extras.at(t.extras),
        .date = Instant { e.date },
        .outcomeDate
        = e.flags & hasOutcomeDate ? std::optional(Instant { e.outcomeDate }) : std::nullopt,
        .emotion = e.emotion,
        .messageKey = e.flags & hasMessageKey ? std::optional(e.messageKey) : std::nullopt,
        .reminderKind = e.flags & hasReminderKind ? std::optional(e.reminderKind) : std::nullopt,
    };
}

VisitHistory::Entry VisitHistory::entry(qsizetype i) const
{
    // The Entry keeps raw pointers into the table's text and tuple arrays. Anything that appends
    // to the table or detaches it leaves those pointers stale.
    return Entry(this, i, m_table->texts.constData(), m_table->tuples.constData());
}

void VisitHistory::Entry::write(JsonWriter &w) const
{
    // Moment::write's members in its order; a saved year is mostly these.
    const Packed &p = packed();
    const Texts &t = texts();
    // Index 0 means the text is absent, so its key is left out of the output rather than written
    // empty.
    const auto optionalText = [&](QLatin1String name, std::uint32_t index) {
        if (index != 0) {
            w.key(name);
            w.text(m_texts[index]);
        }
    };
    w.beginObject(m_history->m_table->extras.at(t.extras));
    w.key("id"_L1);
    w.uuid(p.id);
    w.key("title"_L1);
    w.text(m_texts[t.title]);
    w.key("message"_L1);
    w.text(m_texts[t.message]);
    w.key("date"_L1);
    w.instant(Instant { p.date });
    w.key("emotion"_L1);
    w.text(rawValue(p.emotion));
    w.key("outcome"_L1);
    w.text(m_texts[t.outcome]);
    w.optionalInstant("outcomeDate"_L1, outcomeDate());
    optionalText("superpowerID"_L1, t.superpowerID);
    w.optionalEnumeration("messageKey"_L1, messageKey());
    w.optionalEnumeration("reminderKind"_L1, reminderKind());
    optionalText("reactionID"_L1, t.reactionID);
    optionalText("soundID"_L1, t.soundID);
    w.endObject();
}

QList<Moment> VisitHistory::toList() const
{
    QList<Moment> result;
    result.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        result.append(at(i));
    return result;
}

bool VisitHistory::isSharedWith(const VisitHistory &other) const
{
    // Shared entries are not enough on their own, because entry indexes only mean something in the
    // table they were made against.
    return m_entries.isSharedWith(other.m_entries) && m_table == other.m_table;
}

bool VisitHistory::sameVisit(qsizetype i, const VisitHistory &other, qsizetype j) const
{
    const Packed &a = m_entries.at(i);
    const Packed &b = other.m_entries.at(j);
    // The flags are compared first, so the optional fields are compared only where both visits set
    // them. Unset fields hold filler values that must not decide equality.
    if (a.id != b.id || a.date != b.date || a.emotion != b.emotion || a.flags != b.flags
        || ((a.flags & hasOutcomeDate) && a.outcomeDate != b.outcomeDate)
        || ((a.flags & hasMessageKey) && a.messageKey != b.messageKey)
        || ((a.flags & hasReminderKind) && a.reminderKind != b.reminderKind))
        return false;
    // In one table equal tuples are one index, but visits with extras have a tuple each.
    if (m_table == other.m_table && a.texts == b.texts)
        return true;
    // With different tables, or different tuples in one table, the texts are compared field by
    // field.
    const Texts &ta = textsOf(a);
    const Texts &tb = other.textsOf(b);
    const auto sameText = [&](std::uint32_t x, std::uint32_t y) {
        // One table holds each text once; across tables "none" (0) must meet "none".
        if (m_table == other.m_table)
            return x == y;
        // The zero test keeps "none" from equalling a text. For example, index 0 (a null text) and
        // an empty text "" compare equal as QStrings but are different visits.
        return (x == 0) == (y == 0) && text(x) == other.text(y);
    };
    return sameText(ta.title, tb.title) && sameText(ta.message, tb.message)
        && sameText(ta.outcome, tb.outcome) && sameText(ta.superpowerID, tb.superpowerID)
        && sameText(ta.reactionID, tb.reactionID) && sameText(ta.soundID, tb.soundID)
        && ((m_table == other.m_table && ta.extras == tb.extras)
            || m_table->extras.at(ta.extras) == other.m_table->extras.at(tb.extras));
}

bool VisitHistory::operator==(const VisitHistory &other) const
{
    // Shared data is equal without visiting any entry.
    if (isSharedWith(other))
        return true;
    if (size() != other.size())
        return false;
    for (qsizetype i = 0; i < size(); ++i) {
        if (!sameVisit(i, other, i))
            return false;
    }
    return true;
}

VisitHistory VisitHistory::sliced(qsizetype pos, qsizetype n) const
{
    // The copy shares the table, and only its entry list is cut down.
    VisitHistory result = *this;
    result.m_entries = m_entries.sliced(pos, n);
    return result;
}

void VisitHistory::prepend(const Moment &moment)
{
    m_entries.prepend(packedOf(moment));
}

void VisitHistory::append(const Moment &moment)
{
    m_entries.append(packedOf(moment));
}

void VisitHistory::append(const VisitHistory &older)
{
    // In the same table the indexes already mean the same texts, so the entries are appended as
    // they are.
    if (m_table == older.m_table) {
        m_entries.append(older.m_entries);
        return;
    }
    m_entries.reserve(size() + older.size());
    // Each of `older`'s tuples is adopted once, not once a visit.
    QHash<std::uint32_t, std::uint32_t> tuples;
    for (const Packed &entry : older.m_entries) {
        Packed packed = entry;
        const auto found = tuples.constFind(entry.texts);
        if (found != tuples.cend()) {
            packed.texts = *found;
        } else {
            packed.texts = adopted(entry.texts, older);
            tuples.insert(entry.texts, packed.texts);
        }
        m_entries.append(packed);
    }
}

qsizetype VisitHistory::indexOf(const QUuid &id) const
{
    for (qsizetype i = 0; i < size(); ++i) {
        // A linear scan from the newest visit, so the first match is the newest one with that id.
        if (m_entries.at(i).id == id)
            return i;
    }
    return -1;
}

void VisitHistory::setOutcome(
    qsizetype i, const QString &outcome, std::optional<Instant> outcomeDate)
{
    // The visit's tuple is copied, its outcome replaced, and the result interned as a tuple of its
    // own. The old tuple stays, since the table only grows, and other visits may still use it.
    Texts texts = textsOf(m_entries.at(i));
    texts.outcome = textIndex(outcome);
    const std::uint32_t index = tupleIndex(texts);
    Packed &entry = m_entries[i];
    entry.texts = index;
    // 0.0 is stored when the date is absent; the flag bit below records which case applies.
    entry.outcomeDate = outcomeDate ? outcomeDate->seconds : 0.0;
    entry.flags = outcomeDate ? entry.flags | hasOutcomeDate : entry.flags & ~hasOutcomeDate;
}

VisitHistory::Packed VisitHistory::packedOf(const Moment &moment)
{
    std::uint32_t extras = 0;
    // Non-empty extras are never interned. Each such visit appends its own slot, which gives it a
    // tuple of its own.
    if (!moment.extras.isEmpty()) {
        m_table->extras.append(moment.extras);
        extras = std::uint32_t(m_table->extras.size() - 1);
    }
    const Texts texts {
        .title = textIndex(moment.title),
        .message = textIndex(moment.message),
        .outcome = textIndex(moment.outcome),
        .superpowerID = optionalTextIndex(moment.superpowerID),
        .reactionID = optionalTextIndex(moment.reactionID),
        .soundID = optionalTextIndex(moment.soundID),
        .extras = extras,
    };
    return Packed {
        .id = moment.id,
        .date = moment.date.seconds,
        .outcomeDate = moment.outcomeDate ? moment.outcomeDate->seconds : 0.0,
        .texts = tupleIndex(texts),
        .emotion = moment.emotion,
        .messageKey = moment.messageKey.value_or(KelvoMessage {}),
        .reminderKind = moment.reminderKind.value_or(KelvoMessage {}),
        .flags = std::uint8_t((moment.outcomeDate ? hasOutcomeDate : 0)
            | (moment.messageKey ? hasMessageKey : 0)
            | (moment.reminderKind ? hasReminderKind : 0)),
    };
}

std::uint32_t VisitHistory::textIndex(const QString &text)
{
    return interned(m_table, &Table::texts, &Table::indexes, text);
}

std::uint32_t VisitHistory::tupleIndex(const Texts &texts)
{
    return interned(m_table, &Table::tuples, &Table::tupleIndexes, texts);
}

const VisitHistory::Texts &VisitHistory::textsOf(const Packed &packed) const
{
    return m_table->tuples.at(packed.texts);
}

qsizetype VisitHistory::tupleCount() const
{
    return m_table->tuples.size();
}

const QString &VisitHistory::text(std::uint32_t index) const
{
    return m_table->texts.at(index);
}

std::uint32_t VisitHistory::optionalTextIndex(const std::optional<QString> &text)
{
    // An absent text maps to 0. A present text, even an empty one, is interned and gets a non-zero
    // index.
    return text ? textIndex(*text) : 0;
}

std::optional<QString> VisitHistory::optionalText(std::uint32_t index) const
{
    return index == 0 ? std::nullopt : std::optional(text(index));
}

std::uint32_t VisitHistory::adopted(std::uint32_t index, const VisitHistory &from)
{
    // This is a reference into `from`'s table. The interning below grows only this history's
    // table, and the one caller adopts only from a different table.
    const Texts &theirs = from.m_table->tuples.at(index);
    const auto adopt
        = [&](std::uint32_t text) { return text == 0 ? 0 : textIndex(from.text(text)); };
    // Title, message and outcome are always present, so they are interned directly. The optional
    // texts keep 0 as "none".
    Texts ours {
        .title = textIndex(from.text(theirs.title)),
        .message = textIndex(from.text(theirs.message)),
        .outcome = textIndex(from.text(theirs.outcome)),
        .superpowerID = adopt(theirs.superpowerID),
        .reactionID = adopt(theirs.reactionID),
        .soundID = adopt(theirs.soundID),
        .extras = 0,
    };
    if (theirs.extras != 0) {
        // Extras are copied into a new slot of this table, as packedOf does, rather than looked
        // up.
        m_table->extras.append(from.m_table->extras.at(theirs.extras));
        ours.extras = std::uint32_t(m_table->extras.size() - 1);
    }
    return tupleIndex(ours);
}
