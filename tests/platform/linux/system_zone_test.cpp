// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/linux/system_zone.h"

namespace
{

// Sets TZ for one test and puts back what was there.
class ZoneVariable
{
public:
    ZoneVariable()
        : m_saved(qgetenv("TZ"))
        , m_was(qEnvironmentVariableIsSet("TZ"))
    {
    }
    ~ZoneVariable()
    {
        if (m_was)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
    }
    void set(const char *zone) { qputenv("TZ", zone); }

private:
    QByteArray m_saved;
    bool m_was;
};

} // namespace

// The run's zone follows a change of TZ at the next look, and keeps the calendar it has
// while nothing changed.
TEST(SystemZoneTest, FollowsAChangeOfTheSystemZone)
{
    ZoneVariable variable;
    variable.set("Europe/Berlin");
    SystemZone zone;
    EXPECT_EQ(zone.calendar().timeZoneId(), QStringLiteral("Europe/Berlin"));
    const Calendar *kept = &zone.calendar();
    EXPECT_EQ(&zone.calendar(), kept);
    variable.set("Asia/Kolkata");
    EXPECT_EQ(zone.calendar().timeZoneId(), QStringLiteral("Asia/Kolkata"));
    variable.set("No/Such_Zone");
    EXPECT_EQ(zone.calendar().timeZoneId(), QStringLiteral("Asia/Kolkata"))
        << "an unknown zone keeps the last one";
}

// TZ added to an environment without it, after another variable was removed, and taken
// away again: each is seen at the next look, however the environment's list moved.
TEST(SystemZoneTest, FollowsTZAddedOrRemovedAmongOtherVariables)
{
    ZoneVariable variable;
    const QByteArray other = qgetenv("KELVO_ZONE_TEST_OTHER");
    qunsetenv("TZ");
    qputenv("KELVO_ZONE_TEST_OTHER", "1");
    SystemZone zone;
    const QString system = zone.calendar().timeZoneId();
    variable.set("Asia/Kolkata");
    EXPECT_EQ(zone.calendar().timeZoneId(), QStringLiteral("Asia/Kolkata")) << "added at the end";
    qunsetenv("TZ");
    EXPECT_EQ(zone.calendar().timeZoneId(), system) << "removed";
    qunsetenv("KELVO_ZONE_TEST_OTHER");
    variable.set("Pacific/Auckland");
    EXPECT_EQ(zone.calendar().timeZoneId(), QStringLiteral("Pacific/Auckland"))
        << "added where a removed variable was";
    qputenv("KELVO_ZONE_TEST_OTHER", "1");
    variable.set("America/Bogota");
    EXPECT_EQ(zone.calendar().timeZoneId(), QStringLiteral("America/Bogota"))
        << "changed after another was added";
    if (other.isNull())
        qunsetenv("KELVO_ZONE_TEST_OTHER");
    else
        qputenv("KELVO_ZONE_TEST_OTHER", other);
}
