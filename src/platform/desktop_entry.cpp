// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_entry.h"

#include <QFile>
#include <QStandardPaths>

namespace
{
// Only the first 64 KiB (65536 bytes) of a desktop file are read. Anything after that is never
// parsed, so a key placed later in a longer file is not seen.
constexpr qint64 kMaxEntryBytes = 64 * 1024;
} // namespace

QStringList DesktopEntry::splitExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (inArgument)
                arguments.append(std::exchange(current, {}));
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == u'"') {
            quoted = true;
        } else if (c == u'%' && i + 1 < exec.size()) {
            // "%%" is a percent sign; every other field code stands for what Kelvo never
            // passes (files, addresses, the icon).
            if (exec.at(++i) == u'%')
                current += u'%';
        } else {
            // Outside quotes a backslash, or a "%" that is the last character, is kept as it
            // stands.
            current += c;
        }
    }
    // A quote left open at the end still gives its text as the last argument. For example, `app "a
    // b" %U` yields ["app", "a b"].
    if (inArgument && !current.isEmpty())
        arguments.append(current);
    arguments.removeAll(QString());
    return arguments;
}

// Only keys under the "[Desktop Entry]" header count, and a later header ends that group. Keys
// must match exactly, so "Name[de]" is not "Name", and a repeated key keeps its last value. Hidden
// or NoDisplay set to "true" refuses the entry at once, whatever comes after.
std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray &text)
{
    DesktopEntry entry;
    bool inMain = false;
    bool application = false;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(u'[')) {
            inMain = line == u"[Desktop Entry]";
            continue;
        }
        if (!inMain)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == u"Type")
            application = value == u"Application";
        else if (key == u"Name")
            entry.name = value;
        else if (key == u"Exec")
            entry.command = splitExec(value);
        else if ((key == u"Hidden" || key == u"NoDisplay") && value == u"true")
            return std::nullopt;
    }
    // The entry needs Type=Application plus a name and an Exec that split into at least one
    // argument. An Exec of only field codes, such as "%U", leaves the command empty.
    if (!application || entry.command.isEmpty() || entry.name.isEmpty())
        return std::nullopt;
    return entry;
}

// Ids are tried in the given order. For each, `locate` gives the first matching file in the
// applications folders. An id whose file is missing, unreadable or refused by `parse` moves on to
// the next id.
std::optional<DesktopEntry> DesktopEntry::firstInstalled(const QStringList &ids)
{
    for (const QString &id : ids) {
        const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
        if (path.isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (std::optional<DesktopEntry> entry = parse(file.read(kMaxEntryBytes)))
            return entry;
    }
    return std::nullopt;
}
