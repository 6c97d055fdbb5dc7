#pragma once

#include <QString>

#include "platform/login_item.h"

// The login item of an XDG desktop: "<config folder>/autostart/<app id>.desktop". It is
// on while that file exists and does not hide itself; switching it on writes the
// launcher's desktop entry there with "--background" after the command, switching it
// off removes the file. An entry an
// earlier version wrote as "kelvo.desktop" counts too and goes at the next switch.
class AutostartEntry final : public LoginItem
{
public:
    // `command` starts Kelvo: the program's name or its absolute path
    // (Installation::launchCommand). `configFolder` empty means the user's
    // ($XDG_CONFIG_HOME, else ~/.config).
    explicit AutostartEntry(QString command, QString configFolder = {});

    bool enabled() const override;
    Result<void> setEnabled(bool on) override;
    // Brings an entry an earlier version wrote for this same command up to today's text
    // (one without TryExec outlives the program it starts, one without the option opens
    // the window at login). Entries of another command or by another hand stay as they are.
    void renew();

    QString path() const { return m_path; }

private:
    QString m_command;
    QString m_path;
    QString m_legacyPath;
};
