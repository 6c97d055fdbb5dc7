// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session_bus.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace SessionBus
{

// A DBUS_SESSION_BUS_ADDRESS that is set wins as it stands, unchecked, even if nothing listens
// there; only the fallback socket is checked.
QString address(const QProcessEnvironment &environment)
{
    const QString given = environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (!given.isEmpty())
        return given;
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (runtime.isEmpty())
        return {};
    const QString socket = QDir(runtime).filePath(QStringLiteral("bus"));
    struct stat info {
    };
    // stat, not lstat: a link to a socket counts as the socket, while a missing path or a regular
    // file gives empty.
    if (::stat(QFile::encodeName(socket).constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return QStringLiteral("unix:path=") + socket;
}

bool preventAutolaunch()
{
    // Reads the environment as it is now; when a bus is found the environment is left untouched.
    if (!address(QProcessEnvironment::systemEnvironment()).isEmpty())
        return true;
    qputenv("DBUS_SESSION_BUS_ADDRESS", kDisabledAddress);
    return false;
}

} // namespace SessionBus
