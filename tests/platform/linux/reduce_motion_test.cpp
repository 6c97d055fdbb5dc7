// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "platform/linux/portal_reduce_motion.h"
#include "platform/reduce_motion.h"
#include "support/fake_reduce_motion.h"

// The portal reports whether animations are enabled, so reduce-motion is its negation. A value
// wrapped in a D-Bus variant, even twice, is unwrapped first. A string, even "false", or an empty
// variant gives no answer.
TEST(ReduceMotionTest, PortalValueIsInvertedAndUnwrapped)
{
    using ReduceMotionRules::fromEnableAnimations;
    EXPECT_EQ(fromEnableAnimations(QVariant(true)), false);
    EXPECT_EQ(fromEnableAnimations(QVariant(false)), true);
    const QVariant once = QVariant::fromValue(QDBusVariant(false));
    EXPECT_EQ(fromEnableAnimations(once), true);
    EXPECT_EQ(fromEnableAnimations(QVariant::fromValue(QDBusVariant(once))), true);
    EXPECT_EQ(fromEnableAnimations(QVariant(QStringLiteral("false"))), std::nullopt);
    EXPECT_EQ(fromEnableAnimations(QVariant()), std::nullopt);
}

TEST(ReduceMotionTest, PortalWithoutBusAllowsMotionAtOnce)
{
    // Tests run without a session bus: the reading must neither block nor fail.
    PortalReduceMotion portal;
    // With no portal to ask, the reading falls back to allowing motion.
    EXPECT_FALSE(portal.reduceMotion());
}

TEST(ReduceMotionTest, FakeNotifiesChangesOnly)
{
    FakeReduceMotion fake;
    QSignalSpy spy(&fake, &ReduceMotion::changed);
    // Setting false repeats the fake's starting value and the second true repeats the first, so
    // only the one real change is signalled.
    fake.setReduceMotion(false);
    fake.setReduceMotion(true);
    fake.setReduceMotion(true);
    EXPECT_TRUE(fake.reduceMotion());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toBool(), true);
}
