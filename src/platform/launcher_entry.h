// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "model/result.h"

// Registers a run from a build folder with the desktop's launcher: a desktop entry under
// "$XDG_DATA_HOME/applications" that starts this executable, named by
// Installation::buildFolderAppId() so that it never hides an installed Kelvo's entry, and
// shown as "Kelvo (development build)" so that the menu tells it from the package's. An
// installed Kelvo has its entry from the package and needs none of its own.
namespace LauncherEntry
{

// The entry's text for `command` with `arguments` after it: a bare program name or
// argument as it is, anything else quoted per the Desktop Entry rules.
QString text(const QString &command, const QStringList &arguments = {});

// True when `entry` is a text this module wrote (for any command), now or by an
// earlier version under another file name.
bool writtenByKelvo(const QByteArray &entry);

// Writes the entry when it is missing or names another executable (never over one the
// user wrote), unless a data folder holds an entry under the package's id that Kelvo did
// not write (an installed Kelvo, or the user's own), which the menu shows instead. Drops
// the entries earlier versions wrote under another name or under the package's id. Fails
// with why the entry or its icon could not be written.
Result<void> registerApplication(const QString &executable);

// For an installed Kelvo: removes the entries runs from build folders registered, which
// would otherwise hide or double the installed one. Files the user wrote stay.
void withdrawRegistration();

} // namespace LauncherEntry
