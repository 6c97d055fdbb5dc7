#include "platform/linux/desktop_browser_opener.h"

#include <QDesktopServices>

bool DesktopBrowserOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
