// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/updates/app_updates.h"
#include "settings/updates_settings.h"
#include "support/fake_updater.h"
#include "support/find_named.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"

namespace
{

using Flags = FakeUpdater::Record;

void click(QWidget *widget)
{
    ASSERT_TRUE(widget->isVisible());
    // The click is preceded by an assertion, so a hidden widget fails the test instead of being
    // clicked.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The switch, by the name a screen reader reads.
SwitchControl *automaticSwitch(const QWidget &section)
{
    auto *toggle = findNamed<SwitchControl>(
        section, QStringLiteral("Automatically download and install updates"));
    EXPECT_TRUE(toggle);
    return toggle;
}

// The buttons the section shows, by the names a screen reader reads.
QStringList shownButtons(const QWidget &section)
{
    QStringList names;
    // Only buttons visible relative to the section count, listed by the name spokenName gives
    // them.
    for (QAbstractButton *button : section.findChildren<QAbstractButton *>())
        if (button->isVisibleTo(&section))
            names << spokenName(button);
    return names;
}

} // namespace

TEST(UpdatesSettings, WithTheNullUpdaterTheButtonOpensOnlyTheDeploymentsPage)
{
    // Without a download page nothing can be opened. With one, the caption names its domain.
    struct Case {
        std::optional<DownloadPage> downloads;
        const char *caption;
    } cases[] = {
        { std::nullopt, nullptr },
        { DownloadPage::fromJson(R"({"domain": "kelvo.example"})"),
            "Download the latest version from kelvo.example." },
    };
    for (const Case &c : cases) {
        // The section is built after start, and the updater is the NullUpdater.
        AppUpdates updates(std::make_unique<NullUpdater>(), [] { return true; });
        updates.start();
        QList<QUrl> opened;
        UpdatesSettings section(updates, c.downloads, [&](const QUrl &url) {
            opened.append(url);
            return Result<void>();
        });
        section.show();
        QApplication::processEvents();
        EXPECT_FALSE(automaticSwitch(section)->isVisible());
        ASSERT_FALSE(updates.message().isEmpty());
        // The component's message is non-empty but is not what the section shows.
        EXPECT_FALSE(showsLine(section, updates.message()));
        if (!c.downloads) {
            // Nothing to open: the sentence only, no button that can never be pressed.
            EXPECT_TRUE(showsLine(section, UpdatesSettings::packageManagerText()));
            EXPECT_EQ(shownButtons(section), QStringList());
            continue;
        }
        EXPECT_EQ(shownButtons(section), QStringList { "Open downloads" });
        auto *open = findNamed<ShapeButton>(section, "Open downloads");
        ASSERT_TRUE(open);
        EXPECT_TRUE(open->isEnabled());
        EXPECT_TRUE(showsLine(section, c.caption));
        click(open);
        // The opened URL is built from the domain, with https and a #download fragment.
        EXPECT_EQ(opened, QList<QUrl> { QUrl(QStringLiteral("https://kelvo.example/#download")) });
    }
}

TEST(UpdatesSettings, AConfiguredUpdaterOffersTheSwitchAndTheCheck)
{
    // The checks below read flags after each click, expecting the fake updater to change both
    // fields of this record.
    Flags flags;
    flags.checks = true;
    flags.downloads = false;
    AppUpdates updates(std::make_unique<FakeUpdater>(flags), [] { return true; });
    int opened = 0;
    UpdatesSettings section(updates, DownloadPage::fromJson(R"({"domain": "kelvo.example"})"),
        [&](const QUrl &) { return ++opened, Result<void>(); });
    section.show();
    // The section already exists when start runs, so what it shows must come from following the
    // component.
    updates.start(); // the section follows the component as it starts
    QApplication::processEvents();
    ASSERT_TRUE(automaticSwitch(section)->isVisible());
    EXPECT_FALSE(automaticSwitch(section)->isChecked()); // one flag of two is off
    EXPECT_TRUE(showsLine(section, "Turn this off to update manually."));
    EXPECT_TRUE(showsLine(section, "Signed updates install when the app is ready to relaunch."));

    // One click turns both flags on; a second turns both off.
    click(automaticSwitch(section));
    EXPECT_TRUE(flags.checks && flags.downloads);
    EXPECT_TRUE(automaticSwitch(section)->isChecked());
    click(automaticSwitch(section));
    EXPECT_FALSE(flags.checks || flags.downloads);
    EXPECT_FALSE(automaticSwitch(section)->isChecked());

    auto *check = findNamed<ShapeButton>(section, "Check for updates…", Among::shown);
    ASSERT_TRUE(check);
    click(check);
    // The check button asks for exactly one check and opens no URL.
    EXPECT_EQ(flags.checkRequests, 1);
    EXPECT_EQ(opened, 0);
}
