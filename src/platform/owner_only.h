// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDevice>
#include <QString>

#include <sys/types.h>

#include "model/result.h"

// Kelvo's folders and files are its user's alone, whatever the umask: made owner-only,
// and one of the user's own found open to others is narrowed.
namespace OwnerOnly
{

inline constexpr QFileDevice::Permissions kFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Creates every missing folder of `path` for the owner only.
Result<void> makeFolder(const QString &path);

// Takes every access of others away from `path` when it is the user's own folder or
// file; a link, or anything of someone else's, is left as it is.
void narrow(const QString &path);

// A folder for files of this session (the single-instance socket): made owner-only
// when missing, narrowed when it is the user's own. Fails with why it may not be used (a
// link, not a folder, someone else's).
Result<void> makePrivateFolder(const QString &path);

// True when `path` is a folder (not a link) of the user's own that nobody else may use:
// what a session's runtime folder has to be.
bool isPrivateFolder(const QString &path);

// Files and folders created while it lives are owner-only (umask 077), for code that
// creates them under the umask (the lock file, the settings). The umask is the process's:
// one scope at a time, on one thread.
class CreationScope
{
public:
    CreationScope();
    ~CreationScope();
    CreationScope(const CreationScope &) = delete;
    CreationScope &operator=(const CreationScope &) = delete;

private:
    mode_t m_previous;
};

} // namespace OwnerOnly
