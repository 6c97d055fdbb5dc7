// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

#include "app/document/document_file.h"
#include "model/document/unread_records.h"

// What the main window's banner says when the state document, or the unsaved journal text
// beside it, could not be read or written: the file side's failures, as a person reads them.
namespace DocumentTexts
{

// `keptAs`: where the unreadable document now is.
QString loadFailureText(const QString &keptAs);
QString draftsLoadFailureText(const QString &keptAs);
// `count` records of `file` left out, their original copied to `copiedTo` (none: the copy
// could not be made).
QString unreadRecordsText(
    qsizetype count, const std::optional<QString> &copiedTo, const QString &file);
// The same for `unread`, naming the members of the document kept whole ("completedFocus").
QString unreadRecordsText(
    const UnreadRecords &unread, const std::optional<QString> &copiedTo, const QString &file);
// A write of `file` that failed for `reason` (a description), which left the last saved
// data as it was.
QString saveFailureText(const QString &file, const QString &reason);
// The same for a file whose failure's description names it already.
QString saveFailureText(const QString &description);
// The document is there but may not be read.
QString loadDeniedText(const QString &file);
// The document's or the drafts' place holds what is not a file to read (a folder, a named
// pipe, a device, one too large): left as it is, and nothing saved over it.
QString loadBlockedText(const QString &file, DocumentFile::Blocked blocked);
QString draftsBlockedText(const QString &file, DocumentFile::Blocked blocked);
// Another program changed or replaced the document at `file`; its version is at `keptAs`,
// one of `copies` such copies kept beside the document; `earlierRun`: found at a start,
// left by a run that stopped before taking it in.
QString outsideChangeText(const QString &file, const QString &keptAs,
    DocumentFile::OutsideChange change, qsizetype copies = 1, bool earlierRun = false);

} // namespace DocumentTexts
