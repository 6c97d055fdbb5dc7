#pragma once

#include <QString>

// Registers Kelvo with the desktop's launcher: a desktop entry under
// "$XDG_DATA_HOME/applications" that starts this executable.
namespace LauncherEntry
{

inline constexpr const char *kFileName = "kelvo.desktop";

// The entry's text for `executable`, its Exec line quoted per the Desktop Entry rules.
QString text(const QString &executable);

// Writes the entry when it is missing or names another executable. False on failure.
bool registerApplication(const QString &executable);

} // namespace LauncherEntry
