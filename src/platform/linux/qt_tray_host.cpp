#include "platform/linux/qt_tray_host.h"

#include <QSystemTrayIcon>

bool QtTrayHost::available() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}
