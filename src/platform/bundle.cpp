// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bundle.h"

#include <QDir>
#include <QFileInfo>

namespace Bundle
{

bool isSafeName(const QString &name)
{
    // Refuses empty names, names over 128 characters and any name starting with a dot, which also
    // keeps "." and hidden files out.
    if (name.isEmpty() || name.size() > 128 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
            || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char(' ');
        if (!allowed)
            return false;
    }
    // Single dots are allowed, but ".." anywhere is refused, e.g. "a..b".
    return !name.contains(QStringLiteral(".."));
}

QString path(const QString &name, const QString &extension)
{
    if (!isSafeName(name) || !isSafeName(extension))
        return {};
    const QString file = name + QLatin1Char('.') + extension;
    // The override folder is tried only when the variable is non-empty. A file missing there falls
    // back to the built-in copy.
    const QString overrideDir = qEnvironmentVariable(kOverrideVariable);
    if (!overrideDir.isEmpty()) {
        const QString candidate = QDir(overrideDir).filePath(file);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    const QString builtIn = QStringLiteral(":/bundle/") + file;
    // An empty string when neither place has the file.
    return QFileInfo::exists(builtIn) ? builtIn : QString();
}

} // namespace Bundle
