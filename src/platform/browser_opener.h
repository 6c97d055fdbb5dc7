// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QUrl>

#include "model/result.h"

// Opens an address in the user's default browser, and starts the desktop's own programs.
class BrowserOpener
{
public:
    virtual ~BrowserOpener() = default;
    // Fails when no browser could be asked to open it.
    virtual Result<void> open(const QUrl &url) = 0;
    // Starts a program on its own, as a program and its arguments (a desktop entry's
    // command); fails when it could not be started, as where programs are not started.
    virtual Result<void> launch(const QStringList &command)
    {
        (void)command;
        return Failure::service(QStringLiteral("Kelvo starts no other programs here."));
    }
};
