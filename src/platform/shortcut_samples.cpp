// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shortcut_samples.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/durable_file.h"
#include "platform/owner_only.h"

namespace ShortcutSamples
{

QString folder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("Quorvel/shortcuts"));
}

Result<void> prepare(const QString &path)
{
    QDir dir(path);
    // The runner refuses a folder others can write to; a new one, and a new folder
    // above it, is owner-only.
    if (Result<void> made = OwnerOnly::makeFolder(path); !made.ok())
        return made;
    QFile::setPermissions(path, OwnerOnly::kFolder);
    for (const QString &desktop : { QStringLiteral("gnome"), QStringLiteral("kde") }) {
        const QString samples = dir.filePath(QStringLiteral("samples/") + desktop);
        if (!OwnerOnly::makeFolder(samples).ok())
            continue;
        for (const QString &name :
            { QStringLiteral("Kelvo Focus On"), QStringLiteral("Kelvo Focus Off") }) {
            const QString target = QDir(samples).filePath(name);
            if (QFile::exists(target))
                continue;
            QFile source(QStringLiteral(":/shortcuts/%1/%2").arg(desktop, name));
            // Samples stay owner-only and not executable until the user puts one in place.
            // One that cannot be written is only a missing example: the folder the runner
            // serves is there, and the next time the folder is opened tries again.
            if (source.open(QIODevice::ReadOnly))
                (void)DurableFile::write(target, source.readAll());
        }
    }
    return {};
}

} // namespace ShortcutSamples
