// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/updates/app_updates.h"
#include "support/fake_updater.h"

namespace
{

using Flags = FakeUpdater::Record;

// Stands in for the service-configuration check that AppUpdates takes at construction; it reports
// the service as present, so in the tests that use it only the updater decides readiness.
const auto kServicePresent = [] { return true; };

} // namespace

TEST(AppUpdates, TheNullUpdaterLeavesTheComponentNotConfigured)
{
    AppUpdates updates(std::make_unique<NullUpdater>(), kServicePresent);
    updates.start();
    EXPECT_FALSE(updates.ready());
    EXPECT_EQ(updates.message(), "Updates are not configured.");
    // Turning automatic on with NullUpdater still makes automatic() read true, even though ready()
    // stays false.
    updates.setAutomatic(true);
    EXPECT_TRUE(updates.automatic()); // published even without an updater
}

TEST(AppUpdates, AnUnconfiguredUpdaterIsNeverTouched)
{
    Flags flags;
    // The second argument of false builds the fake as unconfigured; flags is the record that the
    // test reads afterwards.
    AppUpdates updates(std::make_unique<FakeUpdater>(flags, false), kServicePresent);
    updates.start();
    updates.setAutomatic(true);
    updates.check();
    EXPECT_FALSE(flags.started);
    // The sum checks both counters at once: neither setAutomatic(true) nor check() reached the
    // updater.
    EXPECT_EQ(flags.touches + flags.checkRequests, 0);
}

TEST(AppUpdates, AutomaticNeedsBothFlagsAndTheSwitchSetsBoth)
{
    for (auto [checks, downloads] :
        { std::pair { true, true }, { true, false }, { false, true } }) {
        Flags flags;
        // Both flags are set before the updater is built, so start() reads them as the updater's
        // existing state.
        flags.checks = checks, flags.downloads = downloads;
        AppUpdates updates(std::make_unique<FakeUpdater>(flags, true), kServicePresent);
        updates.start();
        EXPECT_TRUE(updates.ready());
        EXPECT_EQ(updates.message(), "Signed updates install when the app is ready to relaunch.");
        EXPECT_EQ(updates.automatic(), checks && downloads);
        updates.setAutomatic(false);
        EXPECT_FALSE(flags.checks || flags.downloads);
        updates.setAutomatic(true);
        EXPECT_TRUE(flags.checks && flags.downloads);
        updates.check();
        EXPECT_EQ(flags.checkRequests, 1);
    }
}

// The updater starts only when the service configuration and the updater's own
// configuration are both there; otherwise nothing of it is touched.
TEST(AppUpdates, StartNeedsTheServiceConfigurationAndAConfiguredUpdater)
{
    // The outcome is ready only in the last row, where the service function returns true and the
    // updater is configured.
    struct Case {
        bool service, updater, ready;
    } cases[] = {
        { false, false, false },
        { false, true, false },
        { true, false, false },
        { true, true, true },
    };
    for (const Case &c : cases) {
        Flags flags;
        flags.checks = flags.downloads = true;
        int asked = 0;
        AppUpdates updates(std::make_unique<FakeUpdater>(flags, c.updater), [&] {
            ++asked;
            return c.service;
        });
        EXPECT_EQ(asked, 0); // read at start, not before
        updates.start();
        EXPECT_EQ(updates.ready(), c.ready);
        EXPECT_EQ(flags.started, c.ready);
        EXPECT_EQ(updates.automatic(), c.ready);
        EXPECT_EQ(updates.message(),
            c.ready ? "Signed updates install when the app is ready to relaunch."
                    : "Updates are not configured.");
        updates.setAutomatic(false);
        updates.check();
        // A ready component reaches the updater for a total of 3 touches and check requests across
        // setAutomatic(false) and check(); an unready one reaches it zero times.
        EXPECT_EQ(flags.touches + flags.checkRequests, c.ready ? 3 : 0);
        EXPECT_EQ(updates.automatic(), false);
    }
    // A deployment file that is there but broken says why, and the updater stays untouched.
    {
        Flags flags;
        AppUpdates updates(std::make_unique<FakeUpdater>(flags, true),
            [] { return Result<bool>(Failure::fileSystem(QStringLiteral("It is broken."))); });
        updates.start();
        EXPECT_FALSE(updates.ready());
        EXPECT_FALSE(flags.started);
        EXPECT_EQ(updates.message(), "Updates are not configured. It is broken.");
    }
    // No function at all counts as no configuration.
    Flags flags;
    // An empty function object is not called; start() treats it as no configuration.
    AppUpdates updates(std::make_unique<FakeUpdater>(flags, true), {});
    updates.start();
    EXPECT_FALSE(updates.ready());
    EXPECT_FALSE(flags.started);
}
