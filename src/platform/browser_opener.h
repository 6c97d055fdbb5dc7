#pragma once

#include <QUrl>

// Opens an address in the user's default browser.
class BrowserOpener
{
public:
    virtual ~BrowserOpener() = default;
    // False when no browser could be asked to open it.
    virtual bool open(const QUrl &url) = 0;
};

// The desktop's own handler (QDesktopServices, which asks xdg-open or the portal).
class DesktopBrowserOpener final : public BrowserOpener
{
public:
    bool open(const QUrl &url) override;
};
