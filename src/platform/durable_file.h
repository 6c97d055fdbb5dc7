// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "model/result.h"
#include "platform/file_stamp.h"
#include "platform/held_file.h"

// Every whole-file write of the application goes through here: the bytes go to a
// temporary file beside the target that is synced and renamed over it, then the folder
// the rename happened in is synced so the rename survives a power cut. A symbolic link
// at the path is followed: the file it names is replaced, the link stays.
namespace DurableFile
{

// Syncs a folder's entries.
using FolderSync = std::function<Result<void>(const QString &folder)>;

struct Options {
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Refuse to replace an existing file.
    bool mustNotExist = false;
    // Permissions of a folder this write has to create; none leaves the umask's.
    std::optional<QFileDevice::Permissions> newFolderPermissions;
    // Receives the stamp of the file as written, taken from the file itself before it
    // is renamed into place, so a change by anyone else after the rename shows.
    FileStamp *written = nullptr;
    // When set, receives the files the new one displaced, open, oldest first (none: there
    // was none). The two are exchanged in one step where the file system can, so whatever
    // stood there at the moment of the rename is what comes back. Elsewhere the file in
    // place is first renamed to a name of its own, which takes whatever stands there at
    // that moment too, and the new one goes in where nothing is; a file put there in
    // between is taken the same way. Readers may find no file for that instant. Only
    // where the file system can do neither is the file there opened just before the
    // rename.
    std::vector<HeldFile> *displaced = nullptr;
    // With `displaced`: each displaced file is kept under a hidden name of its own beside
    // the target (".<name>.displaced-XXXXXX", owner-only) rather than removed, its name
    // given here in the order of `displaced` (empty for one that could not be kept). It is
    // never without a name on the disk: a crash cannot leave another program's write only
    // in a removed file. The caller removes it once what it holds is safe elsewhere.
    std::vector<QString> *keptDisplaced = nullptr;
    // How the folder is synced once the file is renamed into it; empty: `syncFolder`.
    // Tests pass their own to observe the order or make it fail.
    FolderSync folderSync;
    // Called once the new file is whole and synced, just before it goes into place;
    // tests write the target from here as another program would at that moment.
    std::function<void()> beforeReplace;
    // Tests: behave as on a file system that cannot exchange two files.
    bool withoutExchange = false;
};

// Writes `bytes` to `path`. Succeeds once the file and its folder entry are on disk.
Result<void> write(const QString &path, const QByteArray &bytes, const Options &options = {});

// Takes a file's contents piece by piece, in order; false once a piece could not be
// written.
using Sink = std::function<bool(QByteArrayView)>;
// Makes a file's contents into the sink; fails with its own failure to give up.
using Producer = std::function<Result<void>(const Sink &)>;

// The same for contents made while they are written: each piece starts on its way to
// the disk as it comes, so the sync at the end waits for little more than the last one.
// A failure of the producer or of a write leaves the file as it was.
Result<void> write(const QString &path, const Producer &produce, const Options &options = {});

// Syncs a folder's entries (the rename inside it).
Result<void> syncFolder(const QString &folder);

// The file a write to `path` replaces: the target of a symbolic link there, else `path`.
QString replacedFile(const QString &path);

// A hidden name beside `target` starts with this: the folder's path, ".<file name><tag>".
QString hiddenPrefix(const QString &target, QStringView tag);

// The pattern of the hidden names `Options::keptDisplaced` gives beside `target`: the
// folder's path, ".<file name>.displaced-".
QString keptDisplacedPrefix(const QString &target);

// The same for the temporary file a write makes (".<file name>.saving-XXXXXX"): a name
// no other program gives, held locked while the write runs.
QString savingPrefix(const QString &target);
// Removes the temporary files that writes to `path` left when they were cut short (a
// kill, a power cut): those named with `savingPrefix`, this user's, with no other name,
// that no running write holds locked. Returns how many.
int removeStaleTemporaries(const QString &path);

// What went wrong, said as the end of a sentence ("no space left on the disk").
QString reason(int error);

} // namespace DurableFile
