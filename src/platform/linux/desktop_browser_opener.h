// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

#include "platform/browser_opener.h"

// The desktop's own handler (xdg-open, else $BROWSER), started on its own with its
// output discarded; nothing of the address is printed. Programs start detached, with no
// shell between.
class DesktopBrowserOpener final : public BrowserOpener
{
public:
    // `launcher`: the program given the address; empty: `launcher()`.
    explicit DesktopBrowserOpener(QString launcher = {})
        : m_launcher(std::move(launcher))
    {
    }
    Result<void> open(const QUrl &url) override;
    Result<void> launch(const QStringList &command) override;

    // The program found to open addresses, or empty.
    static QString launcher();

private:
    static Failure startFailure(const QString &program);
    QString m_launcher;
};
