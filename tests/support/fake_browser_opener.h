#pragma once

#include <QList>
#include <QStringList>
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

    bool launch(const QStringList &command) override
    {
        launched.append(command);
        return works;
    }

    QList<QUrl> opened;
    QList<QStringList> launched;
    bool works = true;
};
