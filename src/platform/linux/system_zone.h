// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

#include "platform/zone_source.h"

class QFileSystemWatcher;

// The system's time zone, followed while Kelvo runs: it is looked up again only when TZ
// changes or the files it is read from change, not on every tick.
class SystemZone final : public QObject, public ZoneSource
{
    Q_OBJECT
public:
    SystemZone();
    ~SystemZone() override;

    const Calendar &calendar() override;

private:
    // Where TZ stood in the environment at the last look: the array, TZ's place in it and
    // its entry there, or without TZ the array's end and the entry before it. Setting or
    // removing a variable moves one of them whenever TZ may have changed, so a second
    // compares a few pointers instead of searching the environment.
    struct VariableMark {
        char **environment = nullptr;
        qsizetype slot = 0;
        const char *entry = nullptr;
        const char *before = nullptr;
    };
    static VariableMark markZoneVariable();
    bool zoneVariableMoved() const;
    void watchZoneFiles();

    Calendar m_calendar;
    std::unique_ptr<QFileSystemWatcher> m_zoneFiles;
    bool m_zoneFilesChanged = true;
    QByteArray m_zoneVariable;
    VariableMark m_mark;
    bool m_marked = false;
};
