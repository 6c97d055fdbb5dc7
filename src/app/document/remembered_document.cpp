// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document/remembered_document.h"

#include <utility>

RememberedDocument::RememberedDocument(SavedState document)
    : m_document(std::move(document))
{
}

// A split history is rebuilt on a copy: the front kept here plus the last `m_tail` entries of the
// newest history. Example: a source of 8 and `m_tail` 3 → its entries 5 to 7 are appended.
Result<QByteArray> RememberedDocument::encode() const
{
    if (m_tail < 0)
        return m_document.encode();
    // Whole only while it is encoded: a merge's base is rare.
    SavedState whole = m_document;
    whole.activityHistory->append(m_tailSource.sliced(m_tailSource.size() - m_tail));
    return whole.encode();
}

const VisitHistory *RememberedDocument::wholeHistory() const
{
    return m_tail < 0 && m_document.activityHistory ? &*m_document.activityHistory : nullptr;
}

// Histories sharing one buffer share all of `older`; otherwise entries are compared pairwise from
// the end until one differs.
qsizetype RememberedDocument::sharedTail(const VisitHistory &older, const VisitHistory &newer)
{
    if (older.isSharedWith(newer))
        return older.size();
    qsizetype shared = 0;
    const qsizetype most = std::min(older.size(), newer.size());
    while (shared < most
        && older.sameVisit(older.size() - 1 - shared, newer, newer.size() - 1 - shared))
        ++shared;
    return shared;
}

// Only a history this one shares with `older` is moved. The first move cuts this one's history to
// the unshared front. Later moves, when fewer entries are shared, take the ones no longer shared
// from `older`. Example: `m_tail` 5, `shared` 3, `older` of 10 → its entries 5 and 6 are appended
// and `m_tail` becomes 3.
void RememberedDocument::moveTo(
    const VisitHistory &older, const VisitHistory &newer, qsizetype shared)
{
    if (!m_document.activityHistory)
        return;
    if (m_tail < 0) {
        if (!m_document.activityHistory->isSharedWith(older))
            return;
        m_document.activityHistory = older.first(older.size() - shared);
        m_tail = shared;
    } else {
        if (!m_tailSource.isSharedWith(older))
            return;
        if (m_tail > shared) {
            m_document.activityHistory->append(
                older.sliced(older.size() - m_tail, m_tail - shared));
            m_tail = shared;
        }
    }
    m_tailSource = newer;
}
