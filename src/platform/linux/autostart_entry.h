#pragma once

#include <QString>

#include "platform/login_item.h"

// The login item of an XDG desktop: "<config folder>/autostart/kelvo.desktop". It is
// on while that file exists and does not hide itself; switching it on writes the
// launcher's desktop entry there, switching it off removes the file.
class AutostartEntry final : public LoginItem
{
public:
    // `configFolder` empty means the user's ($XDG_CONFIG_HOME, else ~/.config).
    explicit AutostartEntry(QString executable, QString configFolder = {});

    bool enabled() const override;
    std::optional<QString> setEnabled(bool on) override;

    QString path() const { return m_path; }

private:
    QString m_executable;
    QString m_path;
};
