#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The user defaults: one INI file in the XDG config folder, keys named as the system
// names them ("kelvoManagedFocus", "calendar.selected", ...).
namespace UserDefaults
{

// "$XDG_CONFIG_HOME/Quorvel/Kelvo.ini".
QString path();

std::unique_ptr<QSettings> open(const QString &file = path());

} // namespace UserDefaults
