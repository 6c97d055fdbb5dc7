// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/launcher_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include "platform/bundle.h"
#include "platform/durable_file.h"
#include "platform/installation.h"

namespace LauncherEntry
{

namespace
{

// Earlier versions named the entry and its icon "kelvo".
constexpr const char *kLegacyName = "kelvo";
constexpr const char *kLegacyText = "[Desktop Entry]\n"
                                    "Type=Application\n"
                                    "Name=Kelvo\n"
                                    "Comment=Your everyday companion\n"
                                    "Exec=\n"
                                    "Icon=kelvo\n"
                                    "Terminal=false\n"
                                    "Categories=Utility;\n";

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

// A program name the launcher reads as it is: letters, digits, "-", "_" and ".".
bool isBareName(const QString &command)
{
    if (command.isEmpty())
        return false;
    for (const QChar c : command) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-')
            && c != QLatin1Char('_') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

// A string value as the Desktop Entry rules read it: only the backslash is special
// here (an absolute path never starts with a space), and the Exec quoting does not apply.
QString stringValue(const QString &value)
{
    QString escaped = value;
    return escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// The entry with its Exec line emptied and its TryExec line dropped, to compare entries
// whatever they start, also those written before they named a TryExec.
QByteArray withoutCommand(const QByteArray &entry)
{
    QList<QByteArray> lines = entry.split('\n');
    lines.removeIf([](const QByteArray &line) { return line.startsWith("TryExec="); });
    for (QByteArray &line : lines)
        if (line.startsWith("Exec="))
            line = "Exec=";
    return lines.join('\n');
}

// Writes `bytes` to `path` unless it already holds them.
Result<void> writeIfChanged(const QString &path, const QByteArray &bytes)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return {};
    DurableFile::Options options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;
    return DurableFile::write(path, bytes, options);
}

QByteArray bundledIcon()
{
    QFile source(Bundle::path(QStringLiteral("KelvoIcon"), QStringLiteral("png")));
    if (source.fileName().isEmpty() || !source.open(QIODevice::ReadOnly))
        return {};
    return source.readAll();
}

QString iconPath(const QString &dataFolder, const QString &name)
{
    return QDir(dataFolder).filePath(QStringLiteral("icons/hicolor/512x512/apps/%1.png").arg(name));
}

QString entryPath(const QString &dataFolder, const QString &fileName)
{
    return QDir(dataFolder).filePath(QStringLiteral("applications/") + fileName);
}

// Removes the entry `id` and its icon from the data folder `data` when Kelvo wrote them.
void removeOwn(const QString &data, const QString &id, const QByteArray &iconBytes)
{
    QFile entry(entryPath(data, id + QStringLiteral(".desktop")));
    if (!entry.open(QIODevice::ReadOnly) || !writtenByKelvo(entry.read(64 * 1024)))
        return;
    entry.close();
    entry.remove();
    QFile image(iconPath(data, id));
    if (!iconBytes.isEmpty() && image.open(QIODevice::ReadOnly) && image.readAll() == iconBytes) {
        image.close();
        image.remove();
    }
}

// Removes what runs from build folders registered under the old name and under the
// package's id, where it hides the package's own entry.
void removeEarlierRegistrations(const QString &data, const QByteArray &iconBytes)
{
    removeOwn(data, QString::fromLatin1(kLegacyName), iconBytes);
    removeOwn(data, Installation::appId(), iconBytes);
}

// True when a data folder holds an entry under the package's id that Kelvo did not
// write: the package's, one `cmake --install` put in the user's folder, or the user's own.
bool installedEntryExists()
{
    const QStringList found = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
        QStringLiteral("applications/") + Installation::desktopFileName());
    return std::any_of(found.begin(), found.end(), [](const QString &path) {
        QFile entry(path);
        return entry.open(QIODevice::ReadOnly) && !writtenByKelvo(entry.read(64 * 1024));
    });
}

// The menu shows a build folder's entry beside the package's until the package's first
// start withdraws it: the name tells the two apart.
constexpr const char *kPackageName = "Kelvo";
constexpr const char *kBuildFolderName = "Kelvo (development build)";

QString entryText(const QString &command, const QStringList &arguments, const QString &icon,
    const QString &name = QString::fromLatin1(kPackageName))
{
    const auto clean
        = [](QString value) { return value.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')); };
    const QString cleaned = clean(command);
    QString exec = isBareName(cleaned) ? cleaned : quotedArgument(cleaned);
    for (const QString &argument : arguments) {
        const QString word = clean(argument);
        exec += QLatin1Char(' ') + (isBareName(word) ? word : quotedArgument(word));
    }
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%4\n"
                          "Comment=Gentle reminders from a companion at the top of your screen\n"
                          "TryExec=%1\n"
                          "Exec=%2\n"
                          "Icon=%3\n"
                          "Terminal=false\n"
                          "Categories=Utility;\n"
                          "StartupWMClass=Kelvo\n")
        .arg(stringValue(cleaned), exec, icon, name);
}

} // namespace

QString text(const QString &command, const QStringList &arguments)
{
    return entryText(command, arguments, Installation::appId());
}

bool writtenByKelvo(const QByteArray &entry)
{
    const QByteArray shape = withoutCommand(entry);
    const QByteArray underPackageId = withoutCommand(text(QString()).toUtf8());
    const QString ownId = Installation::buildFolderAppId();
    const QByteArray underOwnId = withoutCommand(
        entryText(QString(), {}, ownId, QString::fromLatin1(kBuildFolderName)).toUtf8());
    // Earlier versions named the build folder's entry as the package names its own.
    const QByteArray underOwnIdEarlier = withoutCommand(entryText(QString(), {}, ownId).toUtf8());
    return shape == underPackageId || shape == underOwnId || shape == underOwnIdEarlier
        || shape == kLegacyText;
}

Result<void> registerApplication(const QString &executable)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QByteArray icon = bundledIcon();
    removeEarlierRegistrations(data, icon);
    const QString id = Installation::buildFolderAppId();
    if (installedEntryExists()) {
        removeOwn(data, id, icon);
        return {};
    }
    // An entry of that name the user wrote is theirs to keep.
    const QString path = entryPath(data, id + QStringLiteral(".desktop"));
    if (QFile existing(path);
        existing.open(QIODevice::ReadOnly) && !writtenByKelvo(existing.read(64 * 1024)))
        return {};
    // The entry names its icon by its id: launchers find it in the user's icon theme.
    const Result<void> iconInstalled
        = icon.isEmpty() ? Result<void>() : writeIfChanged(iconPath(data, id), icon);
    if (Result<void> entry = writeIfChanged(
            path, entryText(executable, {}, id, QString::fromLatin1(kBuildFolderName)).toUtf8());
        !entry.ok())
        return entry;
    return iconInstalled;
}

void withdrawRegistration()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QByteArray icon = bundledIcon();
    removeEarlierRegistrations(data, icon);
    removeOwn(data, Installation::buildFolderAppId(), icon);
}

} // namespace LauncherEntry
