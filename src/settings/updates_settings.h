// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

#include "model/result.h"
#include "settings/core/download_page.h"

class AppUpdates;
class QLabel;
class ShapeButton;
class SwitchControl;

// The "App updates" section over the update component. While the component is not
// running it offers the product's download page, and only a valid https page from the
// deployment; without one the button stays off and says where updates come from.
class UpdatesSettings : public QWidget
{
    Q_OBJECT
public:
    using OpenUrl = std::function<Result<void>(const QUrl &)>;
    // `open` opens the download page in the browser.
    UpdatesSettings(AppUpdates &updates, std::optional<DownloadPage> downloads, OpenUrl open,
        QWidget *parent = nullptr);

    static QString packageManagerText();

private:
    void refresh();

    AppUpdates &m_updates;
    std::optional<DownloadPage> m_downloads;
    OpenUrl m_open;
    QWidget *m_automaticRow = nullptr;
    SwitchControl *m_automatic = nullptr;
    QLabel *m_caption = nullptr;
    ShapeButton *m_button = nullptr;
    QLabel *m_message = nullptr;
};
