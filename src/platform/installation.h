// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where Kelvo's parts are when it runs installed (from a package or `cmake --install`)
// and when it runs from a build folder. Everything is found relative to the running
// program, so no install prefix is built into it.
namespace Installation
{

// The reverse-DNS id that names the desktop entry, the metainfo, the icons and the
// window, so a desktop matches the running window to its menu entry.
QString appId();

// The desktop entry's file name: appId() + ".desktop".
QString desktopFileName();

// The id a run from a build folder registers its own menu entry and icon under: never
// appId(), since an entry in the user's data folder hides the installed one of that id.
QString buildFolderAppId();

// True when `program` runs from an installed tree: its menu entry is installed beside
// it, in "<prefix>/share/applications".
bool isInstalled(const QString &program);

// The helper program `name`: in "<prefix>/libexec/kelvo" when installed, else beside
// `program`, where the build puts it.
QString helperProgram(const QString &program, const QString &name);

// The loadable module `name`: in "<prefix>/lib/kelvo/modules" when installed, else beside
// `program`, where the build puts it.
QString module(const QString &program, const QString &name);

// What a desktop entry runs to start `program`: its bare name when it is installed and
// the search path `searchPath` (as in $PATH) finds this very program by that name;
// otherwise its absolute path.
QString launchCommand(const QString &program, const QString &searchPath);

} // namespace Installation
