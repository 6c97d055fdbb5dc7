#pragma once

#include "platform/browser_opener.h"

// The desktop's own handler (QDesktopServices, which asks xdg-open or the portal).
class DesktopBrowserOpener final : public BrowserOpener
{
public:
    bool open(const QUrl &url) override;
};
