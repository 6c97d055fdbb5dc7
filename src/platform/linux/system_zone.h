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
    void watchZoneFiles();

    Calendar m_calendar;
    std::unique_ptr<QFileSystemWatcher> m_zoneFiles;
    bool m_zoneFilesChanged = true;
    QByteArray m_zoneVariable;
};
