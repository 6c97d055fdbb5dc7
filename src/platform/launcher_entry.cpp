#include "platform/launcher_entry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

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
    const QString folder
        = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
              .filePath(QStringLiteral("applications"));
    const QString path = QDir(folder).filePath(QString::fromLatin1(kFileName));
    const QByteArray wanted = text(executable).toUtf8();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == wanted)
        return true;
    if (!QDir().mkpath(folder))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wanted) == wanted.size() && file.commit();
}

} // namespace LauncherEntry
