// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "platform/login_item.h"

// The login item of an XDG desktop: "<config folder>/autostart/<app id>.desktop". It is
// on while that file exists, does not hide itself and starts a program that is there (the
// desktop skips one whose program is gone); switching it on writes the launcher's desktop
// entry there with "--background" after the command, switching it off removes the file.
// An entry an earlier version wrote as "kelvo.desktop" counts too and goes at the next
// switch.
class AutostartEntry final : public LoginItem
{
public:
    // `command` starts Kelvo: the program's name or its absolute path
    // (Installation::launchCommand). `configFolder` empty means the user's
    // ($XDG_CONFIG_HOME, else ~/.config).
    explicit AutostartEntry(QString command, QString configFolder = {});

    bool enabled() const override;
    Result<void> setEnabled(bool on) override;
    // Which Kelvo calls renew(): one installed, or one run from a build folder.
    enum class Run { installed, buildFolder };
    // Brings an entry an earlier version wrote for this same command up to today's text
    // (one without TryExec outlives the program it starts, one without the option opens
    // the window at login). An installed Kelvo also rewrites an entry Kelvo wrote for
    // another command (a build folder's) to start itself. Entries by another hand, and
    // ones switched off, stay as they are.
    void renew(Run run);

    QString path() const { return m_path; }

private:
    QString m_command;
    QString m_path;
    QString m_legacyPath;
};
