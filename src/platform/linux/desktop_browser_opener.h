#pragma once

#include "platform/browser_opener.h"

// The desktop's own handler (QDesktopServices, which asks xdg-open or the portal); programs
// start detached, with no shell between.
class DesktopBrowserOpener final : public BrowserOpener
{
public:
    bool open(const QUrl &url) override;
    bool launch(const QStringList &command) override;
};
