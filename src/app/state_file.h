#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "model/instant.h"
#include "platform/durable_file.h"

// The state document on disk: where it lives, reading it, writing it atomically with
// owner-only permissions, and keeping an unreadable one from being overwritten.
namespace StateFile
{

// "Quorvel/state.json" under the user's data folder (XDG_DATA_HOME moves it).
QString defaultLocation();

struct ReadResult {
    enum class Status { missing, read, unreadable };
    Status status = Status::missing;
    QByteArray bytes;
    QString failure;
};

ReadResult read(const QString &file);

// Creates the folder (0700) and replaces the file (0600) in one rename, so a crash at
// any moment leaves either the old or the new document. Returns the platform's
// description of a failure, or nothing when the document was written.
std::optional<QString> write(const QString &file, const QByteArray &bytes);
// The same for a document made while it is written (DurableFile's producer).
std::optional<QString> write(const QString &file, const DurableFile::Producer &produce);

// Renames the file to "<file>.unreadable-<UTC time>", adding "-2", "-3", ... when that
// name is taken, so an earlier copy is never overwritten. Returns the new path, or
// nothing when the file could not be moved.
std::optional<QString> moveAside(const QString &file, Instant now);

// Copies the file byte for byte to "<file>.original-<tag>" (owner-only, synced), unless
// that copy is there already. Returns the copy's path, or nothing when there is none.
std::optional<QString> copyAside(const QString &file, const QString &tag);

} // namespace StateFile
