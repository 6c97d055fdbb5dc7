#include "platform/launcher_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/bundle.h"
#include "platform/durable_file.h"

namespace LauncherEntry
{

namespace
{

// An Exec argument in double quotes: `"`, `` ` ``, `$` and `\` take a backslash, then
// the value's own escaping doubles every backslash; "%" is written "%%".
QString quotedArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Writes `bytes` to `path` unless it already holds them.
bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    DurableFile::Options options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;
    return !DurableFile::write(path, bytes, options);
}

// The entry names its icon "kelvo": launchers find it in the user's icon theme folder.
bool installIcon(const QString &dataFolder)
{
    QFile source(Bundle::path(QStringLiteral("KelvoIcon"), QStringLiteral("png")));
    if (source.fileName().isEmpty())
        return true;
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return writeIfChanged(
        QDir(dataFolder).filePath(QStringLiteral("icons/hicolor/512x512/apps/kelvo.png")),
        source.readAll());
}

} // namespace

QString text(const QString &executable)
{
    QString cleaned = executable;
    cleaned.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Kelvo\n"
                          "Comment=Your everyday companion\n"
                          "Exec=%1\n"
                          "Icon=kelvo\n"
                          "Terminal=false\n"
                          "Categories=Utility;\n")
        .arg(quotedArgument(cleaned));
}

bool registerApplication(const QString &executable)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString entry
        = QDir(data).filePath(QStringLiteral("applications/") + QString::fromLatin1(kFileName));
    const bool iconInstalled = installIcon(data);
    return writeIfChanged(entry, text(executable).toUtf8()) && iconInstalled;
}

} // namespace LauncherEntry
