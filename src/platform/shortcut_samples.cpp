#include "platform/shortcut_samples.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace ShortcutSamples
{

QString folder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("Quorvel/shortcuts"));
}

bool prepare(const QString &path)
{
    QDir dir(path);
    if (!dir.exists() && !QDir().mkpath(path))
        return false;
    // The runner refuses a folder others can write to; make a new one owner-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString &desktop : { QStringLiteral("gnome"), QStringLiteral("kde") }) {
        const QString samples = dir.filePath(QStringLiteral("samples/") + desktop);
        if (!QDir().mkpath(samples))
            continue;
        for (const QString &name :
            { QStringLiteral("Kelvo Focus On"), QStringLiteral("Kelvo Focus Off") }) {
            const QString target = QDir(samples).filePath(name);
            if (QFile::exists(target))
                continue;
            QFile source(QStringLiteral(":/shortcuts/%1/%2").arg(desktop, name));
            QSaveFile file(target);
            if (source.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly)) {
                file.write(source.readAll());
                if (file.commit())
                    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            }
        }
    }
    return true;
}

} // namespace ShortcutSamples
