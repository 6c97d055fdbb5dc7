// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLibrary>
#include <QString>

#include <optional>

#include "model/result.h"
#include "platform/desktop_services_table.h"

// The desktop services module (the desktop's calendar service and the keyring, with GLib),
// loaded on the first call that needs it and kept for the rest of the run: a run that
// uses neither maps none of their libraries. Main thread only.
class DesktopServices
{
public:
    // `modulePath`: Installation::module() in the program, the built module in tests.
    explicit DesktopServices(QString modulePath);
    DesktopServices(const DesktopServices &) = delete;
    DesktopServices &operator=(const DesktopServices &) = delete;

    // The module's table, or why it cannot be used (missing, broken, another version),
    // as one sentence. Asked again, it answers as the first time.
    Result<const DesktopServicesTable *> table();

private:
    QString m_modulePath;
    // Made at the first need: a QLibrary, even one never loaded, stays in Qt's library
    // list until Qt's own clean-up at exit.
    std::optional<QLibrary> m_library;
    std::optional<Result<const DesktopServicesTable *>> m_table;
};
