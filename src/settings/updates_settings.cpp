// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/updates_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/updates/app_updates.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/settings_section.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"

UpdatesSettings::UpdatesSettings(
    AppUpdates &updates, std::optional<DownloadPage> downloads, OpenUrl open, QWidget *parent)
    : QWidget(parent)
    , m_updates(updates)
    , m_downloads(std::move(downloads))
    , m_open(std::move(open))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    constexpr int kRowGap = 15;
    column->setSpacing(kRowGap);

    // The switch sits in its own row widget so that refresh can hide the whole row while the
    // component isn't ready.
    m_automaticRow = new QWidget;
    auto *row = new QVBoxLayout(m_automaticRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_automatic
        = SwitchControl::addRow(row, QStringLiteral("Automatically download and install updates"));
    column->addWidget(m_automaticRow);

    m_caption = Ui::label(QString(), Theme::caption(), Theme::secondary(), true);
    column->addWidget(m_caption);
    // Its text and purpose come from refresh: "Check for updates…" while ready, "Open downloads"
    // otherwise.
    m_button = Buttons::plain(QString());
    column->addWidget(m_button, 0, Qt::AlignLeft);
    m_message = Ui::label(QString(), Theme::caption(), Theme::secondary(), true);
    column->addWidget(m_message);

    auto *section = new SettingsSection(QStringLiteral("App updates"),
        QStringLiteral("Keep Kelvo up to date with the latest features and improvements."),
        QStringLiteral("arrow.triangle.2.circlepath"), Theme::blue());
    section->contentLayout()->addWidget(content);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(section);

    connect(m_automatic, &QAbstractButton::clicked, this, [this](bool on) {
        m_updates.setAutomatic(on);
        refresh(); // the switch shows what the component holds
    });
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        // A ready component is asked to check. Otherwise the click falls through to opening the
        // download page.
        if (m_updates.ready()) {
            m_updates.check();
            return;
        }
        // Only the deployment's https page, never anything else.
        if (!m_downloads || m_downloads->address.scheme() != QLatin1String("https"))
            return;
        // Only a failure writes the message label; a successful open leaves it as it was until the
        // next refresh.
        if (const Result<void> opened = m_open(m_downloads->address); !opened.ok()) {
            Ui::setText(m_message, opened.failure().reason);
            m_message->setVisible(true);
        }
    });
    // Each of the component's three signals leads to the same full refresh, so the section never
    // updates just one part.
    connect(&m_updates, &AppUpdates::readyChanged, this, &UpdatesSettings::refresh);
    connect(&m_updates, &AppUpdates::automaticChanged, this, &UpdatesSettings::refresh);
    connect(&m_updates, &AppUpdates::messageChanged, this, &UpdatesSettings::refresh);
    // Fills the section from the component's current state before it is first shown.
    refresh();
}

QString UpdatesSettings::packageManagerText()
{
    return QStringLiteral("Kelvo’s updates come from your system’s package manager.");
}

void UpdatesSettings::refresh()
{
    const bool ready = m_updates.ready();
    m_automaticRow->setVisible(ready);
    // No signal blocker is needed: the switch is wired to clicked, which setChecked doesn't emit.
    m_automatic->setChecked(m_updates.automatic());
    // The component's message shows only while it is ready. When it isn't, the label is hidden but
    // keeps the text just set.
    m_message->setVisible(ready);
    Ui::setText(m_message, m_updates.message());
    if (ready) {
        Ui::setText(m_caption, QStringLiteral("Turn this off to update manually."));
        m_button->setText(QStringLiteral("Check for updates…"));
        Ui::setToolTip(m_button, QString());
        m_button->setVisible(true);
        return;
    }
    // Without a download site there is nothing to open: the sentence alone says where
    // updates come from, and no button stands there that can never be pressed.
    m_button->setVisible(m_downloads.has_value());
    if (!m_downloads) {
        Ui::setText(m_caption, packageManagerText());
        return;
    }
    // The caption names only the domain, while the tooltip shows the full address the button
    // opens.
    Ui::setText(
        m_caption, QStringLiteral("Download the latest version from %1.").arg(m_downloads->domain));
    m_button->setText(QStringLiteral("Open downloads"));
    Ui::setToolTip(m_button, m_downloads->address.toString());
}
