// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

#include "app/do_not_disturb/mac_focus.h"
#include "model/result.h"

class QLabel;
class QLineEdit;
class QPushButton;
class ShapeButton;
class QToolButton;
class SettingsSection;

// The Settings block that connects the Focus bridge to Do Not Disturb: the bridge's
// status, the one-time steps to put the two shortcuts in place, a button that opens the
// shortcuts folder and one that checks the connection. Keeps no state of its own apart
// from whether the steps are shown; showing it runs nothing. The folder's path stays in
// view, a check says so while it runs and then what it found, and a folder nothing can
// open says what to do.
class MacFocusSetup : public QWidget
{
    Q_OBJECT
public:
    using OpenUrl = std::function<Result<void>(const QUrl &)>;

    // `openUrl` opens the folder; `folder` is the shortcuts folder the runner serves.
    MacFocusSetup(
        MacFocus &connection, OpenUrl openUrl, QString folder = {}, QWidget *parent = nullptr);

    // The sentence for what a check found in `folder`.
    static QString findingText(const MacFocus::Finding &finding, const QString &folder);

private:
    void openFolder();

    MacFocus &m_connection;
    OpenUrl m_openUrl;
    QString m_folder;
    QLineEdit *m_folderField = nullptr;
    QLabel *m_openProblem = nullptr;
    SettingsSection *m_section = nullptr;
    QLabel *m_status = nullptr;
    QToolButton *m_disclosure = nullptr;
    QWidget *m_steps = nullptr;
    QPushButton *m_open = nullptr;
    ShapeButton *m_check = nullptr;
    QLabel *m_finding = nullptr;
    bool m_checking = false;
};
