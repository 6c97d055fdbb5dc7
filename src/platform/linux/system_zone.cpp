// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/system_zone.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimeZone>

#include <unistd.h>

#include <cstring>

SystemZone::SystemZone()
    : m_calendar(Calendar::current())
{
}

SystemZone::~SystemZone() = default;

SystemZone::VariableMark SystemZone::markZoneVariable()
{
    VariableMark mark;
    mark.environment = environ;
    if (!mark.environment)
        return mark;
    qsizetype slot = 0;
    for (; mark.environment[slot]; ++slot) {
        if (std::strncmp(mark.environment[slot], "TZ=", 3) == 0) {
            mark.slot = slot;
            mark.entry = mark.environment[slot];
            return mark;
        }
    }
    mark.slot = slot;
    mark.before = slot > 0 ? mark.environment[slot - 1] : nullptr;
    return mark;
}

bool SystemZone::zoneVariableMoved() const
{
    // Nothing of the run sets the environment from another thread.
    char **environment = environ;
    if (!m_marked || environment != m_mark.environment)
        return true;
    if (!environment)
        return false;
    if (m_mark.entry)
        return environment[m_mark.slot] != m_mark.entry;
    // A new variable goes at the end; a removed one moves the end back.
    return environment[m_mark.slot]
        || (m_mark.slot > 0 && environment[m_mark.slot - 1] != m_mark.before);
}

const Calendar &SystemZone::calendar()
{
    if (!m_zoneFilesChanged && !zoneVariableMoved())
        return m_calendar;
    m_mark = markZoneVariable();
    m_marked = true;
    const char *variable = m_mark.entry ? m_mark.entry + 3 : nullptr;
    const bool sameVariable = variable ? !m_zoneVariable.isNull() && m_zoneVariable == variable
                                       : m_zoneVariable.isNull();
    if (!m_zoneFilesChanged && sameVariable)
        return m_calendar;
    m_zoneVariable = variable ? QByteArray(variable) : QByteArray();
    watchZoneFiles();
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (zone != m_calendar.timeZoneId()) {
        if (auto system = Calendar::forTimeZone(zone))
            m_calendar = std::move(*system);
    }
    return m_calendar;
}

void SystemZone::watchZoneFiles()
{
    if (!m_zoneFiles) {
        m_zoneFiles = std::make_unique<QFileSystemWatcher>();
        const auto changed = [this] { m_zoneFilesChanged = true; };
        connect(m_zoneFiles.get(), &QFileSystemWatcher::fileChanged, this, changed);
        connect(m_zoneFiles.get(), &QFileSystemWatcher::directoryChanged, this, changed);
    }
    // The folder too: a zone change replaces the /etc/localtime link, which a watch on
    // the file itself (it follows the link) would not see. A replaced file drops out of
    // the watch, so the files are added again after each change.
    QStringList paths { QStringLiteral("/etc") };
    for (const QString &file :
        { QStringLiteral("/etc/localtime"), QStringLiteral("/etc/timezone") })
        if (!m_zoneFiles->files().contains(file) && QFileInfo::exists(file))
            paths.append(file);
    if (!m_zoneFiles->directories().isEmpty())
        paths.removeFirst();
    if (!paths.isEmpty())
        m_zoneFiles->addPaths(paths);
    // Without a working watch the zone is looked up on every call, as a poll.
    m_zoneFilesChanged = m_zoneFiles->directories().isEmpty();
}
