// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Whether a status-bar host (StatusNotifierItem or XEmbed tray) is running. Without one
// the tray icon is not shown and Kelvo stays reachable by launching it again. A host may
// come after Kelvo (a panel started later at login) or go and come back (a panel that
// restarts): `changed` says so each time.
class TrayHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~TrayHost() override = default;

    virtual bool available() const = 0;

signals:
    // A host came, went or was replaced by another.
    void changed();
};
