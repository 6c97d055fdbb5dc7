// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

#include "platform/browser_opener.h"

// A browser that records what it is asked to open and opens nothing.
class FakeBrowserOpener final : public BrowserOpener
{
public:
    Result<void> open(const QUrl &url) override
    {
        opened.append(url);
        return answer();
    }

    Result<void> launch(const QStringList &command) override
    {
        launched.append(command);
        return answer();
    }

    QList<QUrl> opened;
    QList<QStringList> launched;
    bool works = true;

private:
    Result<void> answer() const
    {
        if (works)
            return {};
        return Failure::service(QStringLiteral("Nothing can be opened here."));
    }
};
