// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

#include <functional>
#include <optional>

#include "model/result.h"
#include "settings/core/download_page.h"
#include "ui/window/page_context.h"
#include "ui/window/page_view.h"

class AppUpdates;
class LoginItem;
class MacFocus;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class SwitchControl;
class ViewState;
class StoreView;
class UserSettings;

// The Settings page. It keeps no state: every control shows the stored preferences (or
// the window's login flag) each time the page refreshes, and every change goes to the
// store as one named action that saves at once.
class SettingsPage : public PageView
{
    Q_OBJECT
public:
    struct Services {
        LoginItem *login = nullptr; // none: the login switch is off and disabled
        AppUpdates *updates = nullptr; // none: no updates section
        MacFocus *focus = nullptr; // none: no Do Not Disturb section
        std::optional<DownloadPage> downloads;
        std::function<Result<void>(const QUrl &)> openUrl; // required: opens addresses and folders
    };

    SettingsPage(StoreView &store, UserSettings &settings, ViewState &ui, Services services,
        QWidget *parent = nullptr);

    void refresh() override;

    // The volume slider's steps between silent and full.
    static constexpr int kVolumeSteps = 1000;

private:
    QWidget *languageSection();
    QWidget *everydaySection();
    QWidget *voiceSection();
    QWidget *quietSection();
    QWidget *privacySection();
    SwitchControl *switchRow(QWidget *into, const QString &text);
    void flipLogin(bool on);

    StoreView &m_store;
    UserSettings &m_settings;
    ViewState &m_ui;
    Services m_services;

    QComboBox *m_language = nullptr;
    QLineEdit *m_name = nullptr;
    SwitchControl *m_visits = nullptr;
    SwitchControl *m_animation = nullptr;
    SwitchControl *m_login = nullptr;
    QComboBox *m_audioMode = nullptr;
    QLabel *m_audioCaption = nullptr;
    SwitchControl *m_sound = nullptr;
    QWidget *m_notificationRow = nullptr;
    QComboBox *m_notification = nullptr;
    QSlider *m_volume = nullptr;
    QLabel *m_volumeLabel = nullptr;
    QPushButton *m_preview = nullptr;
    QLabel *m_previewNote = nullptr;
    SwitchControl *m_quiet = nullptr;
    QComboBox *m_quietStart = nullptr;
    QComboBox *m_quietEnd = nullptr;
};

// The page table's factory: the page over the window's store and the run's services.
QWidget *createSettingsPage(PageContext &context);
