#include "platform/linux/autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/durable_file.h"
#include "platform/launcher_entry.h"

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

} // namespace

AutostartEntry::AutostartEntry(QString executable, QString configFolder)
    : m_executable(std::move(executable))
{
    if (configFolder.isEmpty())
        configFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    m_path = QDir(configFolder)
                 .filePath(
                     QStringLiteral("autostart/") + QString::fromLatin1(LauncherEntry::kFileName));
}

bool AutostartEntry::enabled() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return !hidesItself(file.read(64 * 1024));
}

std::optional<QString> AutostartEntry::setEnabled(bool on)
{
    if (on) {
        DurableFile::Options options;
        options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        return DurableFile::write(m_path, LauncherEntry::text(m_executable).toUtf8(), options);
    }
    QFile file(m_path);
    if (!file.exists() || file.remove())
        return std::nullopt;
    return file.errorString();
}
