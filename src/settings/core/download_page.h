// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// Where "Open downloads" leads: the product website named by the deployment file
// "ProductWebsite" ({"domain": "kelvo.example"}), over HTTPS with the path "/" and the
// fragment "#download". Packaged builds usually carry none: updates then come from
// the package manager and the button stays off.
struct DownloadPage {
    QString domain;
    QUrl address;

    // Nothing unless the file names a plain host (no scheme, user, port or path).
    static std::optional<DownloadPage> fromJson(const QByteArray &json);
    // Reads the deployment file now; the composition root reads it once for the run.
    static std::optional<DownloadPage> load();
};
