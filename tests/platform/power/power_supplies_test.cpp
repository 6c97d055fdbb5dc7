// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

#include "platform/power/sysfs_power_source.h"
#include "platform/power_source.h"

namespace
{

// Builds a supply with its first flag set, the flag the UPS case clears. current and maximum are
// the charge now and when full, and discharging defaults to true.
PowerSupply battery(qint64 current, qint64 maximum, bool discharging = true)
{
    return PowerSupply { true, current, maximum, discharging };
}

} // namespace

// Percent is current over maximum times 100, truncated and clamped to 0..100. For example, 45/90
// gives 50, 89/90 gives 98.9 and so 98, 105/100 gives 100, and -5/100 gives 0. A supply is skipped
// when its maximum is 0, its current is absent or its first flag is false. The first remaining
// supply wins even if a later one differs.
TEST(PowerSuppliesTest, ReadingRules)
{
    struct Case {
        const char *name;
        QList<PowerSupply> supplies;
        std::optional<PowerReading> expected;
    };
    const PowerSupply ups { false, 50, 100, true };
    const Case cases[] = {
        { "no supplies", {}, std::nullopt },
        { "half", { battery(45, 90) }, PowerReading { 50, true } },
        { "truncated", { battery(89, 90) }, PowerReading { 98, true } },
        { "above the maximum", { battery(105, 100) }, PowerReading { 100, true } },
        { "negative charge", { battery(-5, 100) }, PowerReading { 0, true } },
        { "maximum 0 skipped", { battery(10, 0) }, std::nullopt },
        { "maximum 0 then a good one", { battery(10, 0), battery(30, 60, false) },
            PowerReading { 50, false } },
        { "UPS only", { ups }, std::nullopt },
        { "UPS before the battery", { ups, battery(20, 100) }, PowerReading { 20, true } },
        { "first battery wins", { battery(20, 100, false), battery(90, 100) },
            PowerReading { 20, false } },
        { "plugged in", { battery(10, 100, false) }, PowerReading { 10, false } },
        { "no capacities", { PowerSupply { true, std::nullopt, 100, true } }, std::nullopt },
        { "absurdly large", { battery(std::numeric_limits<qint64>::max(), 3) },
            PowerReading { 100, true } },
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE labels any failure with the case name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PowerSupplies::reading(c.supplies), c.expected);
    }
}

namespace
{

// A folder laid out like /sys/class/power_supply.
class SysfsFixture
{
public:
    // Each attribute becomes a file in a folder named after the supply, ending in a newline the
    // way sysfs files do. A file that fails to open fails the test, but the remaining attributes
    // are still written.
    void supply(const QString &name, const QMap<QString, QByteArray> &attributes)
    {
        QDir(m_root.path()).mkpath(name);
        for (auto it = attributes.begin(); it != attributes.end(); ++it) {
            QFile file(m_root.filePath(name + u'/' + it.key()));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(it.value() + '\n');
        }
    }
    QString root() const { return m_root.path(); }

private:
    // The temporary folder is removed on destruction, so each case starts from an empty tree.
    QTemporaryDir m_root;
};

} // namespace

// Reads energy_now/energy_full or charge_now/charge_full pairs with the same truncation and
// clamping as reading(). Discharging gives true, while Charging, Not charging and Full give false.
// Mains, UPS and scope Device supplies are skipped. Supplies are taken in name order, so BAT0 wins
// though listed after BAT1. A text that is not a number gives no reading.
TEST(SysfsPowerSourceTest, ReadsFixtureFolders)
{
    using Attributes = QMap<QString, QByteArray>;
    struct Case {
        const char *name;
        QList<std::pair<QString, Attributes>> supplies;
        std::optional<PowerReading> expected;
    };
    // A mains supply that is online carries no charge, so on its own it yields no reading.
    const Attributes mains { { "type", "Mains" }, { "online", "1" } };
    const Case cases[] = {
        { "empty folder", {}, std::nullopt },
        { "mains only", { { "AC", mains } }, std::nullopt },
        { "energy half, discharging",
            { { "AC", mains },
                { "BAT0",
                    { { "type", "Battery" }, { "energy_now", "45000000" },
                        { "energy_full", "90000000" }, { "status", "Discharging" } } } },
            PowerReading { 50, true } },
        { "charge truncated, charging",
            { { "BAT0",
                { { "type", "Battery" }, { "charge_now", "89" }, { "charge_full", "90" },
                    { "status", "Charging" } } } },
            PowerReading { 98, false } },
        { "over full, not charging",
            { { "BAT0",
                { { "type", "Battery" }, { "energy_now", "105" }, { "energy_full", "100" },
                    { "status", "Not charging" } } } },
            PowerReading { 100, false } },
        { "negative",
            { { "BAT0",
                { { "type", "Battery" }, { "energy_now", "-3" }, { "energy_full", "100" },
                    { "status", "Discharging" } } } },
            PowerReading { 0, true } },
        { "full of 0 skipped",
            { { "BAT0",
                { { "type", "Battery" }, { "energy_now", "3" }, { "energy_full", "0" } } } },
            std::nullopt },
        { "UPS and a mouse are not the computer",
            { { "hidpp_battery_0",
                  { { "type", "Battery" }, { "scope", "Device" }, { "energy_now", "10" },
                      { "energy_full", "100" }, { "status", "Discharging" } } },
                { "ups",
                    { { "type", "UPS" }, { "energy_now", "10" }, { "energy_full", "100" } } } },
            std::nullopt },
        { "first battery by name wins",
            { { "BAT1",
                  { { "type", "Battery" }, { "energy_now", "90" }, { "energy_full", "100" },
                      { "status", "Discharging" } } },
                { "BAT0",
                    { { "type", "Battery" }, { "scope", "System" }, { "energy_now", "20" },
                        { "energy_full", "100" }, { "status", "Full" } } } },
            PowerReading { 20, false } },
        { "garbage numbers",
            { { "BAT0",
                { { "type", "Battery" }, { "energy_now", "lots" }, { "energy_full", "100" } } } },
            std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case, so supplies from earlier cases never remain in the folder.
        SysfsFixture fixture;
        for (const auto &[name, attributes] : c.supplies)
            fixture.supply(name, attributes);
        // The source reads the fixture's folder in place of the system's power_supply folder.
        SysfsPowerSource source(fixture.root());
        EXPECT_EQ(source.battery(), c.expected);
    }
    // A root that does not exist yields no reading.
    EXPECT_EQ(
        SysfsPowerSource(QStringLiteral("/nonexistent/power_supply")).battery(), std::nullopt);
}
