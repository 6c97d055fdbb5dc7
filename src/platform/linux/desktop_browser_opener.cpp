#include "platform/linux/desktop_browser_opener.h"

#include <QProcess>
#include <QStandardPaths>

QString DesktopBrowserOpener::launcher()
{
    // The desktop's handler first, then the browser the user named.
    QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        const QString browser = qEnvironmentVariable("BROWSER");
        if (!browser.isEmpty())
            program = QStandardPaths::findExecutable(browser);
    }
    return program;
}

bool DesktopBrowserOpener::open(const QUrl &url)
{
    // Not QDesktopServices: where it finds no browser it prints the whole address, and a
    // sign-in address carries its state and challenge. The handler's own output goes
    // nowhere for the same reason.
    const QString program = m_launcher.isEmpty() ? launcher() : m_launcher;
    if (program.isEmpty() || !url.isValid())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments({ url.toString(QUrl::FullyEncoded) });
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

bool DesktopBrowserOpener::launch(const QStringList &command)
{
    if (command.isEmpty())
        return false;
    return QProcess::startDetached(command.first(), command.mid(1));
}
