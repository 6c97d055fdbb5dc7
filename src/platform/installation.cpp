// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/installation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Set by the build from the install layout; the defaults are GNU's.
#ifndef KELVO_APP_ID
#define KELVO_APP_ID "io.github.quorvel.Kelvo"
#endif
#ifndef KELVO_DATA_FROM_BIN
// Every location is resolved relative to the running program's folder. `isInstalled` looks for the
// desktop entry at a fixed path relative to that folder. `helperProgram` and `module` use that
// answer to pick either the install layout's folder or the program's own folder. The three
// relative folders can be replaced by defining these macros at build time.
#define KELVO_DATA_FROM_BIN "../share"
#endif
#ifndef KELVO_HELPERS_FROM_BIN
#define KELVO_HELPERS_FROM_BIN "../libexec/kelvo"
#endif
#ifndef KELVO_MODULES_FROM_BIN
#define KELVO_MODULES_FROM_BIN "../lib/kelvo/modules"
#endif

namespace Installation
{

QString appId()
{
    return QStringLiteral(KELVO_APP_ID);
}

QString desktopFileName()
{
    return appId() + QStringLiteral(".desktop");
}

QString buildFolderAppId()
{
    return appId() + QStringLiteral(".Devel");
}

bool isInstalled(const QString &program)
{
    const QDir folder = QFileInfo(program).absoluteDir();
    // For example, a program at /usr/bin/kelvo checks
    // /usr/bin/../share/applications/<appId>.desktop.
    return QFileInfo::exists(
        folder.filePath(QStringLiteral(KELVO_DATA_FROM_BIN "/applications/") + desktopFileName()));
}

QString helperProgram(const QString &program, const QString &name)
{
    const QDir folder = QFileInfo(program).absoluteDir();
    if (isInstalled(program))
        return QDir::cleanPath(folder.filePath(QStringLiteral(KELVO_HELPERS_FROM_BIN "/") + name));
    return folder.filePath(name);
}

QString module(const QString &program, const QString &name)
{
    const QDir folder = QFileInfo(program).absoluteDir();
    if (isInstalled(program))
        return QDir::cleanPath(folder.filePath(QStringLiteral(KELVO_MODULES_FROM_BIN "/") + name));
    return folder.filePath(name);
}

QString launchCommand(const QString &program, const QString &searchPath)
{
    const QFileInfo info(program);
    if (isInstalled(program) && !searchPath.isEmpty()) {
        const QString found = QStandardPaths::findExecutable(
            info.fileName(), searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts));
        // Canonical paths resolve links, so the bare name is used only when the search finds this
        // very file; another program of that name earlier in the path gives the absolute path.
        if (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == info.canonicalFilePath())
            return info.fileName();
    }
    return info.absoluteFilePath();
}

} // namespace Installation
