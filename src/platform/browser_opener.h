#pragma once

#include <QStringList>
#include <QUrl>

// Opens an address in the user's default browser, and starts the desktop's own programs.
class BrowserOpener
{
public:
    virtual ~BrowserOpener() = default;
    // False when no browser could be asked to open it.
    virtual bool open(const QUrl &url) = 0;
    // Starts a program on its own, as a program and its arguments (a desktop entry's
    // command); false when it could not be started, as where programs are not started.
    virtual bool launch(const QStringList &command)
    {
        (void)command;
        return false;
    }
};
