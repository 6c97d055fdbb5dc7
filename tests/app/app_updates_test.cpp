/*
 * Tests AppUpdates against its null updater and against a fake whose every call lands in a shared
 * Flags record, so a test can seed the updater's state before start and then count what the
 * component did to it. The fake reports its automatic checking and downloading from those same
 * flags, so a setting the component writes is the setting it reads back. The tests cover the
 * not-configured message, an unconfigured updater that sees no start, setting or check, and a
 * switch that reads as on only when both flags are on and that writes both flags.
 */
#include "app/app_updates.h"

#include <gtest/gtest.h>

namespace
{

// touches counts calls to either setter and checkRequests counts calls to checkForUpdates, so a
// sum of zero proves the updater was never driven.
struct Flags {
    bool started = false, checks = false, downloads = false;
    int checkRequests = 0, touches = 0;
};

class FakeUpdater : public Updater
{
public:
    FakeUpdater(Flags &flags, bool configured)
        : m_flags(flags)
        , m_configured(configured)
    {
    }
    bool configured() const override { return m_configured; }
    void start() override { m_flags.started = true; }
    bool automaticallyChecks() const override { return m_flags.checks; }
    bool automaticallyDownloads() const override { return m_flags.downloads; }
    // Each setter stores the value and counts one touch, through the comma operator in a single
    // statement.
    void setAutomaticallyChecks(bool on) override { m_flags.checks = on, ++m_flags.touches; }
    void setAutomaticallyDownloads(bool on) override { m_flags.downloads = on, ++m_flags.touches; }
    void checkForUpdates() override { ++m_flags.checkRequests; }

private:
    Flags &m_flags;
    bool m_configured;
};

} // namespace

TEST(AppUpdates, TheNullUpdaterLeavesTheComponentNotConfigured)
{
    AppUpdates updates(std::make_unique<NullUpdater>());
    updates.start();
    EXPECT_FALSE(updates.ready());
    EXPECT_EQ(updates.message(), "Updates are not configured.");
    updates.setAutomatic(true);
    EXPECT_TRUE(updates.automatic()); // published even without an updater
}

TEST(AppUpdates, AnUnconfiguredUpdaterIsNeverTouched)
{
    Flags flags;
    AppUpdates updates(std::make_unique<FakeUpdater>(flags, false));
    updates.start();
    updates.setAutomatic(true);
    updates.check();
    EXPECT_FALSE(flags.started);
    EXPECT_EQ(flags.touches + flags.checkRequests, 0);
}

TEST(AppUpdates, AutomaticNeedsBothFlagsAndTheSwitchSetsBoth)
{
    // Only the first case reads as automatic. Each pass builds a fresh Flags and a fresh
    // component, so checkRequests is expected to be exactly 1 in every case.
    for (auto [checks, downloads] :
        { std::pair { true, true }, { true, false }, { false, true } }) {
        Flags flags;
        flags.checks = checks, flags.downloads = downloads;
        AppUpdates updates(std::make_unique<FakeUpdater>(flags, true));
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
