#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "model/result.h"

// Registers Kelvo with the desktop's launcher: a desktop entry under
// "$XDG_DATA_HOME/applications" that starts this executable. An installed Kelvo has
// its entry in the system's data folder and needs none of its own.
namespace LauncherEntry
{

// The entry's text for `command` with `arguments` after it: a bare program name or
// argument as it is, anything else quoted per the Desktop Entry rules.
QString text(const QString &command, const QStringList &arguments = {});

// True when `entry` is a text this module wrote (for any command), now or by an
// earlier version under the old file name.
bool writtenByKelvo(const QByteArray &entry);

// Writes the entry when it is missing or names another executable, and drops one an
// earlier version wrote under another name. Fails with why the entry or its icon could not
// be written.
Result<void> registerApplication(const QString &executable);

// For an installed Kelvo: removes the entries a run from a build folder registered,
// which would otherwise hide the installed one. Files the user wrote stay.
void withdrawRegistration();

} // namespace LauncherEntry
