// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <cstdint>
#include <iterator>
#include <optional>

#include "model/json/json_extras.h"
#include "model/reminders/moment.h"
#include "model/time/instant.h"

class JsonWriter;

// Every visit of the companion, newest first: a year holds some 20,000. A visit is packed
// in 40 bytes, its texts and extras as one index into a table of their distinct tuples that
// the copies and slices of one history share (the visits of one reminder share a handful),
// each distinct text held once; reading one gives back the `Moment` it was made from.
// Copies share their visits until one changes (as QList's do).
class VisitHistory
{
    struct Packed;
    struct Texts;
    struct Table;

public:
    // One visit read in place, without making a `Moment`: what the readers that go through
    // a whole history ask of each visit. It becomes a `Moment` where one is wanted. Valid
    // while its history lives unchanged.
    class Entry
    {
    public:
        const QUuid &id() const;
        Instant date() const;
        std::optional<Instant> outcomeDate() const;
        const QString &title() const;
        const QString &outcome() const;
        std::optional<QStringView> reactionID() const;
        std::optional<KelvoMessage> messageKey() const;
        std::optional<KelvoMessage> reminderKind() const;
        // Its `reminderKind`, else its `messageKey`.
        std::optional<KelvoMessage> kind() const;

        Moment moment() const { return m_history->at(m_index); }
        operator Moment() const { return moment(); } // NOLINT(google-explicit-constructor)
        // The same bytes as its `Moment`'s `write`, without copying a text.
        void write(JsonWriter &writer) const;

    private:
        friend class VisitHistory;
        Entry(
            const VisitHistory *history, qsizetype index, const QString *texts, const Texts *tuples)
            : m_history(history)
            , m_index(index)
            , m_texts(texts)
            , m_tuples(tuples)
        {
        }
        const Packed &packed() const;
        const Texts &texts() const;
        const VisitHistory *m_history;
        qsizetype m_index;
        const QString *m_texts;
        const Texts *m_tuples;
    };

    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Entry;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = Entry;

        const_iterator() = default;
        Entry operator*() const { return m_history->entry(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        friend class VisitHistory;
        const_iterator(const VisitHistory *history, qsizetype index)
            : m_history(history)
            , m_index(index)
        {
        }
        const VisitHistory *m_history = nullptr;
        qsizetype m_index = 0;
    };

    VisitHistory();
    // The visits of `moments`, in its order.
    VisitHistory(const QList<Moment> &moments); // NOLINT(google-explicit-constructor)
    VisitHistory(const VisitHistory &other);
    VisitHistory(VisitHistory &&other) noexcept;
    VisitHistory &operator=(const VisitHistory &other);
    VisitHistory &operator=(VisitHistory &&other) noexcept;
    ~VisitHistory();

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    Moment at(qsizetype i) const;
    Entry entry(qsizetype i) const;
    Moment first() const { return at(0); }
    Moment last() const { return at(size() - 1); }
    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The same visits as a list, for code that edits them as records.
    QList<Moment> toList() const;
    // Whether copies hold the same entries, as QList::isSharedWith: nothing changed since.
    bool isSharedWith(const VisitHistory &other) const;
    // Visit `i` equals visit `j` of `other`, without making either a `Moment`.
    bool sameVisit(qsizetype i, const VisitHistory &other, qsizetype j) const;
    bool operator==(const VisitHistory &other) const;

    // Slices share this history's text table.
    VisitHistory sliced(qsizetype pos) const { return sliced(pos, size() - pos); }
    VisitHistory sliced(qsizetype pos, qsizetype n) const;
    VisitHistory first(qsizetype n) const { return sliced(0, n); }

    void reserve(qsizetype n) { m_entries.reserve(n); }
    // A newer visit.
    void prepend(const Moment &moment);
    // An older visit, or older visits.
    void append(const Moment &moment);
    void append(const VisitHistory &older);
    // The first visit with `id`, or -1.
    qsizetype indexOf(const QUuid &id) const;
    void setOutcome(qsizetype i, const QString &outcome, std::optional<Instant> outcomeDate);

    // The distinct tuples of texts its visits hold (with those of its copies); repeated
    // texts add none.
    qsizetype tupleCount() const;

private:
    enum Flag : std::uint8_t { hasOutcomeDate = 1, hasMessageKey = 2, hasReminderKind = 4 };
    // A visit's texts and extras, as indexes into the table; index 0 is "none".
    struct Texts {
        std::uint32_t title;
        std::uint32_t message;
        std::uint32_t outcome;
        std::uint32_t superpowerID;
        std::uint32_t reactionID;
        std::uint32_t soundID;
        std::uint32_t extras;
        friend bool operator==(const Texts &, const Texts &) = default;
    };
    friend size_t qHash(const Texts &texts, size_t seed);
    struct Packed {
        QUuid id;
        double date;
        double outcomeDate;
        std::uint32_t texts;
        Emotion emotion;
        KelvoMessage messageKey;
        KelvoMessage reminderKind;
        std::uint8_t flags;
    };
    static_assert(sizeof(Packed) <= 40, "a year of visits is held in under 1 MB");

    Packed packedOf(const Moment &moment);
    std::uint32_t textIndex(const QString &text);
    std::uint32_t optionalTextIndex(const std::optional<QString> &text);
    std::uint32_t tupleIndex(const Texts &texts);
    const Texts &textsOf(const Packed &packed) const;
    const QString &text(std::uint32_t index) const;
    std::optional<QString> optionalText(std::uint32_t index) const;
    // The texts of `from`'s tuple `index`, as a tuple of this history's table.
    std::uint32_t adopted(std::uint32_t index, const VisitHistory &from);

    QList<Packed> m_entries;
    QSharedDataPointer<Table> m_table;
};

// Inline: the readers that go through a whole history call these once per visit.
inline const VisitHistory::Packed &VisitHistory::Entry::packed() const
{
    return m_history->m_entries.at(m_index);
}
inline const VisitHistory::Texts &VisitHistory::Entry::texts() const
{
    return m_tuples[packed().texts];
}
inline const QUuid &VisitHistory::Entry::id() const
{
    return packed().id;
}
inline Instant VisitHistory::Entry::date() const
{
    return Instant { packed().date };
}
inline std::optional<Instant> VisitHistory::Entry::outcomeDate() const
{
    const Packed &e = packed();
    return e.flags & hasOutcomeDate ? std::optional(Instant { e.outcomeDate }) : std::nullopt;
}
inline const QString &VisitHistory::Entry::title() const
{
    return m_texts[texts().title];
}
inline const QString &VisitHistory::Entry::outcome() const
{
    return m_texts[texts().outcome];
}
inline std::optional<QStringView> VisitHistory::Entry::reactionID() const
{
    const std::uint32_t index = texts().reactionID;
    return index == 0 ? std::nullopt : std::optional(QStringView(m_texts[index]));
}
inline std::optional<KelvoMessage> VisitHistory::Entry::messageKey() const
{
    const Packed &e = packed();
    return e.flags & hasMessageKey ? std::optional(e.messageKey) : std::nullopt;
}
inline std::optional<KelvoMessage> VisitHistory::Entry::reminderKind() const
{
    const Packed &e = packed();
    return e.flags & hasReminderKind ? std::optional(e.reminderKind) : std::nullopt;
}
inline std::optional<KelvoMessage> VisitHistory::Entry::kind() const
{
    const std::optional<KelvoMessage> key = reminderKind();
    return key ? key : messageKey();
}
