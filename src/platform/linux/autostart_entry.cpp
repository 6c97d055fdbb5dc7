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

// True when the [Desktop Entry] group of `text` says the entry must not start: Hidden
// (the XDG rule for a deleted entry) or GNOME's own off switch.
bool hidesItself(const QByteArray &text)
{
    bool inMainGroup = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true")
            || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return true;
    }
    return false;
}

bool entryEnabled(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return !hidesItself(file.read(64 * 1024));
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

void AutostartEntry::renew()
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
    if (current == wanted || !LauncherEntry::writtenByKelvo(current)
        || (execLine(current) != execLine(wanted) && execLine(current) != execLine(earlier)))
        return;
    // A failure leaves the earlier entry, which still starts Kelvo while it is installed.
    (void)DurableFile::write(m_path, wanted, entryOptions());
}
