// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/login_item.h"
#include "platform/platform_texts.h"
#include "settings/core/login_startup.h"
#include "support/fake_login_item.h"

// Switching on from off and then off from on each succeeds. Each outcome gives the resulting
// state, and the fake counts one request per call, two in all.
TEST(LoginStartup, ASuccessfulRequestShowsWhatTheDesktopReports)
{
    FakeLoginItem item;
    auto outcome = LoginStartup::change(item, true, false);
    EXPECT_TRUE(outcome.enabled);
    EXPECT_TRUE(outcome.changed.ok());
    outcome = LoginStartup::change(item, false, true);
    EXPECT_FALSE(outcome.enabled);
    EXPECT_TRUE(outcome.changed.ok());
    EXPECT_EQ(item.requests, 2);
}

// The item stays off while it waits for approval. This is reported as a failure whose reason asks
// the user to finish enabling it.
TEST(LoginStartup, AnItemStillOffAfterSwitchingOnAsksTheUserToFinish)
{
    FakeLoginItem item;
    item.waitsForApproval = true;
    const auto outcome = LoginStartup::change(item, true, false);
    EXPECT_FALSE(outcome.enabled);
    ASSERT_FALSE(outcome.changed.ok());
    EXPECT_EQ(outcome.changed.failure().reason,
        PlatformTexts::adapted(
            QStringLiteral("Finish enabling Kelvo in System Settings → General → Login Items.")));
    // The platform-adapted reason must not keep the "System Settings" wording.
    EXPECT_FALSE(outcome.changed.failure().reason.contains(QStringLiteral("System Settings")));
}

// The case runs in both directions. A failed request leaves the outcome at the previous state, and
// the reason is the failure text after a fixed prefix.
TEST(LoginStartup, AFailedRequestKeepsTheSwitchWhereItWas)
{
    for (const bool wasEnabled : { true, false }) {
        FakeLoginItem item;
        item.setReportedEnabled(wasEnabled);
        item.answer = Failure::fileSystem(QStringLiteral("Permission denied"));
        // The second argument is the state before the change. The first is the opposite state
        // being asked for.
        const auto outcome = LoginStartup::change(item, !wasEnabled, wasEnabled);
        EXPECT_EQ(outcome.enabled, wasEnabled);
        ASSERT_FALSE(outcome.changed.ok());
        EXPECT_EQ(outcome.changed.failure().reason,
            QStringLiteral("Couldn’t change login startup: Permission denied"));
    }
}
