// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include "model/result.h"
#include "model/time/instant.h"
#include "platform/durable_file.h"
#include "platform/file_stamp.h"
#include "platform/held_file.h"

// The state document on disk: where it lives, reading it, writing it atomically with
// owner-only permissions, and keeping an unreadable one from being overwritten.
namespace StateFile
{

// "Quorvel/state.json" under the user's data folder (XDG_DATA_HOME moves it).
QString defaultLocation();

// A file read whole.
struct ReadFile {
    QByteArray bytes;
    // Taken before the read: a change while reading then shows as a change later.
    std::optional<FileStamp> stamp;
    // The file itself, held open.
    HeldFile held;
};

// What kept a file from being read, beside the failure's sentence: each is met differently
// (a new user's missing file, one left as it is until it can be read).
struct Unread {
    // Nothing in its place.
    bool missing = false;
    // For want of permission: the file is there and whole, only not ours to read until its
    // owner says so.
    bool denied = false;
    // Not a regular file (a folder, a named pipe, a device...): never read, left as it is.
    HeldFile::Refused refused = HeldFile::Refused::none;
    // Longer than any real document (`HeldFile::kLongest`): not read.
    bool tooLarge = false;
};

// The file whole, or why it could not be read; `unread`, when given, receives what kept it
// from being read (all clear on success).
Result<ReadFile> read(const QString &file, Unread *unread = nullptr);

// Creates the folder (0700) and replaces the file (0600) in one rename, so a crash at
// any moment leaves either the old or the new document, failing with the platform's
// description; `written` receives the new file's stamp.
Result<void> write(const QString &file, const QByteArray &bytes,
    const DurableFile::FolderSync &folderSync = {}, FileStamp *written = nullptr);
// The same for a document made while it is written (DurableFile's producer); the folder
// is synced by `folderSync` (empty: the system's). `displaced`, when given, receives the
// file the new one took the place of (see `DurableFile::Options::displaced`).
Result<void> write(const QString &file, const DurableFile::Producer &produce,
    DurableFile::Options options, FileStamp *written = nullptr);

// Renames the file to "<file>.unreadable-<UTC time>", adding "-2", "-3", ... when that
// name is taken, so an earlier copy is never overwritten. Returns the new path, or why
// the file could not be moved (which file, and the system's reason).
Result<QString> moveAside(const QString &file, Instant now);

// Writes `bytes`, a document found in place of the one last read or written, to
// "<file>.outside-<UTC time>" (numbered like moveAside's), never over another file.
// Returns the new path.
Result<QString> keepAside(const QString &file, const QByteArray &bytes, Instant now);

// How many "<file>.outside-…" copies are kept at most, and their size together: a
// program that keeps writing the document could otherwise fill the disk with them.
constexpr qsizetype kKeptCopies = 10;
constexpr qint64 kKeptBytes = qint64(256) << 20;
// Removes copies beyond the bounds, `newest` (the one just kept) always staying: first the
// oldest of those whose bytes `repeats` says the document holds all of, then the oldest.
// Returns how many are kept.
qsizetype trimKept(const QString &file, const QString &newest,
    const std::function<bool(const QByteArray &)> &repeats = {});

// Removes what writes killed midway left beside the file: the document's own temporaries
// and those of the copies kept aside ("<file>.outside-…", "<file>.original-…"), each only
// when no process holds it locked (`DurableFile::removeStaleTemporaries`). Returns how many.
int removeStaleTemporaries(const QString &file);

// Copies the file byte for byte to "<file>.original-<tag>" (owner-only, synced), unless
// that copy is there already. Returns the copy's path, or why it could not be made.
Result<QString> copyAside(const QString &file, const QString &tag);

} // namespace StateFile
