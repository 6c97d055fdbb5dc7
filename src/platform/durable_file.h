#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

#include "platform/file_stamp.h"

// Every whole-file write of the application goes through here: the bytes go to a
// temporary file that is synced and renamed over the target (QSaveFile), then the
// folder itself is synced so the rename survives a power cut.
namespace DurableFile
{

// Syncs a folder's entries; returns the failure, if any.
using FolderSync = std::function<std::optional<QString>(const QString &folder)>;

struct Options {
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Refuse to replace an existing file (QSaveFile alone would rename over it).
    bool mustNotExist = false;
    // Permissions of a folder this write has to create; none leaves the umask's.
    std::optional<QFileDevice::Permissions> newFolderPermissions;
    // Receives the stamp of the file as written, taken from the file itself before it
    // is renamed into place, so a change by anyone else after the rename shows.
    FileStamp *written = nullptr;
    // How the folder is synced once the file is renamed into it; empty: `syncFolder`.
    // Tests pass their own to observe the order or make it fail.
    FolderSync folderSync;
};

// Writes `bytes` to `path`. Returns the failure as one sentence, or nothing once the
// file and its folder entry are on disk.
std::optional<QString> write(
    const QString &path, const QByteArray &bytes, const Options &options = {});

// Takes a file's contents piece by piece, in order; false once a piece could not be
// written.
using Sink = std::function<bool(QByteArrayView)>;
// Makes a file's contents into the sink; returns its own failure to give up.
using Producer = std::function<std::optional<QString>(const Sink &)>;

// The same for contents made while they are written: each piece starts on its way to
// the disk as it comes, so the sync at the end waits for little more than the last one.
// A failure of the producer or of a write leaves the file as it was.
std::optional<QString> write(
    const QString &path, const Producer &produce, const Options &options = {});

// Syncs a folder's entries (the rename inside it). Returns the failure, if any.
std::optional<QString> syncFolder(const QString &folder);

} // namespace DurableFile
