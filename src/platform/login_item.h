// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/result.h"

// Opening Kelvo when the user logs in. The desktop's own record decides: the switch
// shows what it reports, not what was last asked for.
class LoginItem
{
public:
    // The option the launch at login passes ("--background"): Kelvo starts in the tray
    // with its window closed, and a Kelvo already running leaves its window as it is.
    static QString backgroundOption() { return QStringLiteral("background"); }

    virtual ~LoginItem() = default;
    // Whether the desktop will open Kelvo at the next login.
    virtual bool enabled() const = 0;
    // Registers or removes the item; fails as the system describes it.
    virtual Result<void> setEnabled(bool on) = 0;
};
