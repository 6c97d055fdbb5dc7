// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/deployment_file.h"
#include "superpowers/core/superpowers_catalogue.h"
#include "superpowers/superpowers.h"

using namespace Qt::Literals::StringLiterals;

// Reading returns a Result around an optional, so a read error and a missing resource are told
// apart by the two asserts.
TEST(SuperpowersCatalogueTest, KelvoShipsTheThreeSuperpowers)
{
    const Result<std::optional<QByteArray>> read = DeploymentFile::read(u"Superpowers"_s);
    ASSERT_TRUE(read.ok()) << read.failure().reason.toStdString();
    const std::optional<QByteArray> shipped = read.value();
    ASSERT_TRUE(shipped) << "no Superpowers file in the resources";
    const auto loaded = SuperpowerDefinition::load(*shipped);
    ASSERT_TRUE(loaded.ok()) << loaded.failure().reason.toStdString();

    // Ids differ from triggers and cues: "break" fires on "work", and meal's cue is "food".
    const auto battery = Superpowers::definition(loaded.value(), u"battery"_s);
    const auto meal = Superpowers::definition(loaded.value(), u"meal"_s);
    const auto work = Superpowers::definition(loaded.value(), u"break"_s);
    ASSERT_TRUE(battery && meal && work);
    EXPECT_EQ(battery->trigger, u"battery"_s);
    EXPECT_EQ(battery->cue, u"battery"_s);
    EXPECT_EQ(meal->trigger, u"meal"_s);
    EXPECT_EQ(meal->cue, u"food"_s);
    EXPECT_EQ(work->trigger, u"work"_s);
    for (const SuperpowerDefinition &d : loaded.value()) {
        SCOPED_TRACE(d.id.toStdString());
        EXPECT_FALSE(d.title.isEmpty() || d.message.isEmpty() || d.symbol.isEmpty());
        // Loops close on the pose they start from, so the animation has no seam.
        EXPECT_EQ(d.frames.first().pose, d.frames.last().pose);
    }
    // The app's catalogue must be exactly the shipped file parsed, in the same order.
    EXPECT_EQ(Superpowers::definitions(), loaded.value());
}
