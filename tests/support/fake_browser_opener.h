#pragma once

#include <QList>
#include <QUrl>

#include "platform/browser_opener.h"

// A browser that records what it is asked to open and opens nothing.
class FakeBrowserOpener final : public BrowserOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return works;
    }

    QList<QUrl> opened;
    bool works = true;
};
