#pragma once

// Whether a status-bar host (StatusNotifierItem or XEmbed tray) is running. Without one
// the tray icon is not shown and Kelvo stays reachable by launching it again.
class TrayHost
{
public:
    virtual ~TrayHost() = default;
    virtual bool available() const = 0;
};
