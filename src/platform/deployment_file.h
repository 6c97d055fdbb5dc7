// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include "model/result.h"

// Deployment files ("ServiceConfig", "GoogleOAuth", "Superpowers", ...): JSON that a
// package or an administrator places as "kelvo/<Name>.json" in the XDG data folders
// (e.g. /usr/share/kelvo/), else the copy built into the application's resources
// (":/kelvo/<Name>.json"). Only fixed names are looked up.
namespace DeploymentFile
{

// Files larger than this are refused unread.
inline constexpr qint64 kMaximumSize = 4 * 1024 * 1024;

// The folders searched, most important first: the XDG data folders, then resources.
QStringList searchPaths(const QString &name);

// The bytes of the first file found for `name`; none when there is none anywhere. When
// that first one cannot be read or is too large it fails, saying which file and why: later
// folders' copies are then not consulted.
Result<std::optional<QByteArray>> read(const QString &name);

} // namespace DeploymentFile
