/*
 * Reports whether a system tray host is available, through Qt's own check.
 */
#include "platform/tray_host.h"

#include <QSystemTrayIcon>

bool QtTrayHost::available() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}
