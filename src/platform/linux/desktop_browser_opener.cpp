#include "platform/linux/desktop_browser_opener.h"

#include <QDesktopServices>
#include <QProcess>

bool DesktopBrowserOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopBrowserOpener::launch(const QStringList &command)
{
    if (command.isEmpty())
        return false;
    return QProcess::startDetached(command.first(), command.mid(1));
}
