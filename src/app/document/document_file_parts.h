// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

#include "platform/file_stamp.h"

// What the two halves of `DocumentFile` share: the document in its place
// (document_file.cpp) and the files displaced from it (displaced_files.cpp).
namespace DocumentFileParts
{

// Whether `bytes` start with a hole not yet written: nothing but zeros, or at least a page
// of them (a file system writes a page at the least, and a document holds no zero byte).
bool startsWithHole(const QByteArray &bytes);

// Whether `bytes`, read from a file written in place, may be a document caught while it
// is written (a prefix of one, one with the tail of the one before, or one whose start is
// still a hole, as a FUSE mount whose daemon writes the pieces of one write on threads of
// their own shows it): judged only once the file is quiet. Anything else is no document
// at all.
bool mayBeMidWrite(const QByteArray &bytes, bool inPlace);

// The hidden name of the document a displaced file left for the next start most likely
// started from (".<name>.base-XXXXXX", the displaced file's own six characters): what
// the file holds otherwise than that is what its program changed.
QString basePrefix(const QString &document);

// Six letters or digits that tell hidden files apart.
QString randomSuffix();

// The hidden name a displaced file moves to once a document that took it in is written
// (".<name>.taken-in-XXXXXX" beside it): still kept for a while, as another program may
// yet write over that document one it made from what was in place before.
QString takenInPrefix(const QString &document);

// The hidden name of a displaced file that held what Kelvo itself last wrote or read whole
// (".<name>.written-XXXXXX-<size>-<modified>", the stamp it had): a program that opened
// it to write in place may not have written yet. Unchanged, it holds nothing to take in.
QString writtenPrefix(const QString &document);

// Whether `name`, given by `writtenPrefix`, still has the stamp it was named for.
bool unchangedSinceNamed(const QString &name, const std::optional<FileStamp> &stamp);

// The stamp that stands for `bytes`, read after `stamp` was taken. A read short of the size
// the stamp shows caught a write the file system counts already but does not hand out yet
// (a FUSE mount reports its daemon's size before the kernel lets a read see it all): the
// stamp keeps the count read, so the file once that write is over has another stamp and
// is read again, where the stamp as taken would say nothing changed since.
std::optional<FileStamp> standingFor(std::optional<FileStamp> stamp, const QByteArray &bytes);

// Whether a write into the file with `stamp` could leave that stamp as it is: one within
// the same tick of the clock the file system stamps files by (a jiffy, coarser on some
// mounts), keeping the size, as another program changing digits in place does. Until the
// file's time is `tick` behind, its bytes tell whether it changed, not its stamp.
bool racy(const std::optional<FileStamp> &stamp, std::chrono::milliseconds tick);

bool sameFile(const std::optional<FileStamp> &a, const std::optional<FileStamp> &b);

} // namespace DocumentFileParts
