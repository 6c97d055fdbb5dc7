// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Resources shipped with the application (artwork, sprite sheets, sounds, voice clips),
// looked up by name and extension. Names come from fixed tables; a name that could
// reach outside the resource folder (a separator, "..", anything but [A-Za-z0-9._ -])
// is refused, so stored text never builds a path.
namespace Bundle
{

// The folder set in KELVO_RESOURCE_DIR is searched before the built-in resources,
// for tests and packagers.
inline constexpr const char *kOverrideVariable = "KELVO_RESOURCE_DIR";

// The path of "<name>.<extension>", or an empty string when it does not exist.
QString path(const QString &name, const QString &extension);

bool isSafeName(const QString &name);

} // namespace Bundle
