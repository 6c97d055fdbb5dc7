// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "platform/durable_file.h"
#include "platform/installation.h"
#include "platform/launcher_entry.h"
#include "platform/owner_only.h"

namespace
{

// The value of `key` in the [Desktop Entry] group, its backslashes read; empty when missing.
QString mainGroupValue(const QByteArray &text, const QByteArray &key)
{
    bool inMainGroup = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0 || line.left(equals).trimmed() != key)
            continue;
        QString value;
        const QString raw = QString::fromUtf8(line.mid(equals + 1).trimmed());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw.at(i) != QLatin1Char('\\') || i + 1 == raw.size()) {
                value += raw.at(i);
                continue;
            }
            const QChar escaped = raw.at(++i);
            value += escaped == QLatin1Char('s') ? QLatin1Char(' ') : escaped;
        }
        return value;
    }
    return {};
}

// True when the [Desktop Entry] group of `text` says the entry must not start: Hidden
// (the XDG rule for a deleted entry) or GNOME's own off switch.
bool hidesItself(const QByteArray &text)
{
    return mainGroupValue(text, "Hidden") == QLatin1String("true")
        || mainGroupValue(text, "X-GNOME-Autostart-enabled") == QLatin1String("false");
}

// The program an entry starts: its TryExec, else the first word of its Exec, unquoted.
QString startedProgram(const QByteArray &text)
{
    if (const QString tryExec = mainGroupValue(text, "TryExec"); !tryExec.isEmpty())
        return tryExec;
    const QString exec = mainGroupValue(text, "Exec");
    if (!exec.startsWith(QLatin1Char('"')))
        return exec.section(QLatin1Char(' '), 0, 0);
    QString program;
    for (qsizetype i = 1; i < exec.size() && exec.at(i) != QLatin1Char('"'); ++i) {
        if (exec.at(i) == QLatin1Char('\\') && i + 1 < exec.size())
            ++i;
        program += exec.at(i);
    }
    return program;
}

// Whether `program` (a path, or a name the search path finds) is there to run: the
// desktop skips an entry whose program is gone, so the login would start nothing.
bool programExists(const QString &program)
{
    if (program.isEmpty())
        return false;
    if (QDir::isAbsolutePath(program))
        return QFileInfo(program).isExecutable() && QFileInfo(program).isFile();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool entryEnabled(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.read(64 * 1024);
    return !hidesItself(text) && programExists(startedProgram(text));
}

// Removes the entry at `path`; one that is not there is no failure.
Result<void> removeEntry(const QString &path)
{
    QFile file(path);
    if (!file.exists() || file.remove())
        return {};
    return Failure::fileSystem(file.errorString());
}

QByteArray execLine(const QByteArray &entry)
{
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith("Exec="))
            return line;
    return {};
}

// At login Kelvo starts in the tray, its window closed.
QStringList loginArguments()
{
    return { QStringLiteral("--") + LoginItem::backgroundOption() };
}

DurableFile::Options entryOptions()
{
    DurableFile::Options options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;
    return options;
}

} // namespace

AutostartEntry::AutostartEntry(QString command, QString configFolder)
    : m_command(std::move(command))
{
    if (configFolder.isEmpty())
        configFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QDir autostart(QDir(configFolder).filePath(QStringLiteral("autostart")));
    m_path = autostart.filePath(Installation::desktopFileName());
    m_legacyPath = autostart.filePath(QStringLiteral("kelvo.desktop"));
}

bool AutostartEntry::enabled() const
{
    if (entryEnabled(m_path))
        return true;
    // Only an entry Kelvo wrote: another program's "kelvo.desktop" is not ours to read.
    QFile legacy(m_legacyPath);
    return legacy.open(QIODevice::ReadOnly) && LauncherEntry::writtenByKelvo(legacy.read(64 * 1024))
        && entryEnabled(m_legacyPath);
}

Result<void> AutostartEntry::setEnabled(bool on)
{
    QFile legacy(m_legacyPath);
    if (legacy.open(QIODevice::ReadOnly) && LauncherEntry::writtenByKelvo(legacy.read(64 * 1024))) {
        legacy.close();
        if (Result<void> removed = removeEntry(m_legacyPath); !removed.ok())
            return removed;
    }
    if (on) {
        // Made for the user alone, whatever the umask, like Kelvo's other folders; one
        // that is there already is the desktop's or the user's, and stays as it is.
        if (Result<void> made = OwnerOnly::makeFolder(QFileInfo(m_path).absolutePath()); !made.ok())
            return made;
        return DurableFile::write(
            m_path, LauncherEntry::text(m_command, loginArguments()).toUtf8(), entryOptions());
    }
    return removeEntry(m_path);
}

void AutostartEntry::renew(Run run)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray current = file.read(64 * 1024);
    file.close();
    const QByteArray wanted = LauncherEntry::text(m_command, loginArguments()).toUtf8();
    // An earlier version's entry started this command without the option, which opened
    // the window at every login.
    const QByteArray earlier = LauncherEntry::text(m_command).toUtf8();
    const bool sameCommand
        = execLine(current) == execLine(wanted) || execLine(current) == execLine(earlier);
    // The installed program takes over the entry a build folder's run wrote (which starts
    // nothing once that folder goes), as it takes away the build's menu entry; a build
    // folder's run leaves the installed program's entry alone.
    if (current == wanted || !LauncherEntry::writtenByKelvo(current)
        || (!sameCommand && run != Run::installed) || hidesItself(current))
        return;
    // A failure leaves the earlier entry, which still starts Kelvo while it is installed.
    (void)DurableFile::write(m_path, wanted, entryOptions());
}
