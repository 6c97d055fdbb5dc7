#include "platform/linux/qt_tray_host.h"

#include <QSystemTrayIcon>

#include <utility>

#include "model/diagnostics.h"

bool QtTrayHost::available() const
{
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    // Once a run, however often the shell asks.
    if (!available && !std::exchange(m_toldMissing, true))
        qCWarning(lcPlatform,
            "no tray host on this desktop: there is no tray icon, and "
            "launching Kelvo again brings the window back");
    return available;
}
