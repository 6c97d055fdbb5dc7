// SPDX-License-Identifier: GPL-3.0-or-later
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

Result<void> DesktopBrowserOpener::open(const QUrl &url)
{
    // Not QDesktopServices: where it finds no browser it prints the whole address, and a
    // sign-in address carries its state and challenge. The handler's own output goes
    // nowhere for the same reason, and no sentence here names the address.
    const QString program = m_launcher.isEmpty() ? launcher() : m_launcher;
    if (program.isEmpty()) {
        return Failure::service(QStringLiteral("No program to open it was found: Kelvo asks "
                                               "xdg-open, else the browser $BROWSER names."));
    }
    if (!url.isValid())
        return Failure::service(QStringLiteral("The address to open isn’t valid."));
    QProcess process;
    process.setProgram(program);
    process.setArguments({ url.toString(QUrl::FullyEncoded) });
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
        return startFailure(program);
    return {};
}

Result<void> DesktopBrowserOpener::launch(const QStringList &command)
{
    if (command.isEmpty())
        return Failure::service(QStringLiteral("There is no program to start."));
    if (!QProcess::startDetached(command.first(), command.mid(1)))
        return startFailure(command.first());
    return {};
}

Failure DesktopBrowserOpener::startFailure(const QString &program)
{
    return Failure::service(QStringLiteral("“%1” couldn’t be started.").arg(program));
}
