// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include "model/document/saved_state.h"
#include "model/reminders/visit_history.h"
#include "model/result.h"

// A document that was on disk, kept as the base of a merge. The history of visits grows by
// one entry at every visit, and each change of it gives the store's document a history of
// its own: this one keeps only the entries before the part it shares with a newer
// document's history, and that newer history itself (implicitly shared), so one more visit
// costs one visit, not one more history.
class RememberedDocument
{
public:
    explicit RememberedDocument(SavedState document);

    // The document whole, encoded.
    Result<QByteArray> encode() const;
    // Its history whole, as the newest document holds it; none when it holds none or only
    // a part of its own.
    const VisitHistory *wholeHistory() const;

    // How many entries at the end `older` and `newer` have in common.
    static qsizetype sharedTail(const VisitHistory &older, const VisitHistory &newer);
    // `newer` took the place of `older` as the newest history (sharing `shared` entries at
    // the end with it): what this one shared with `older` it now shares with `newer`.
    void moveTo(const VisitHistory &older, const VisitHistory &newer, qsizetype shared);

private:
    // Its history: the entries before the shared ones.
    SavedState m_document;
    // The newest history, whose last `m_tail` entries end this one's; -1: whole in
    // `m_document`.
    VisitHistory m_tailSource;
    qsizetype m_tail = -1;
};
