// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

#include "fake_upower.h"
#include "platform/power/system_power_source.h"
#include "platform/power/upower_power_source.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// A private message bus of our own, so the test never touches the machine's buses. The
// fake service answers from a thread of its own, as a real service answers from its own
// process, while the reader blocks in its call.
class UPowerOnPrivateBus : public testing::Test
{
protected:
    // Starts a session dbus-daemon on a socket in the temporary folder and takes the first line it
    // prints as the bus address. It then opens two named connections: the service side exports the
    // fakes, and the client side is what the sources under test use.
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        // Skips rather than fails, so machines without the daemon still run the other tests.
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        m_daemon.setProgram(daemon);
        // --print-address=1 writes the address to standard output. --nofork keeps the daemon as
        // this child process, so TearDown can kill it.
        m_daemon.setArguments({ u"--session"_s, u"--nofork"_s, u"--print-address=1"_s,
            u"--address=unix:path="_s + m_folder.filePath(u"bus"_s) });
        m_daemon.start();
        ASSERT_TRUE(m_daemon.waitForStarted(5000));
        // Waits until a whole line is buffered or a wait times out, in which case the empty
        // address fails the next assertion.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) { }
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty()) << "the bus did not start";

        m_service = QDBusConnection::connectToBus(address, u"fake-upower-service"_s);
        m_client = QDBusConnection::connectToBus(address, u"fake-upower-client"_s);
        ASSERT_TRUE(m_service.isConnected() && m_client.isConnected());
        // The thread runs before the object moves to it, so the slots are served from its event
        // loop while the client blocks.
        m_thread.start();
        m_upower.moveToThread(&m_thread);
        // ExportAllSlots publishes EnumerateDevices. The well-known name is not yet requested, so
        // the client sees no UPower service until publish().
        ASSERT_TRUE(m_service.registerObject(
            u"/org/freedesktop/UPower"_s, &m_upower, QDBusConnection::ExportAllSlots));
    }

    void TearDown() override
    {
        // The connections are dropped first, so no call reaches an object that is about to be
        // deleted.
        QDBusConnection::disconnectFromBus(u"fake-upower-service"_s);
        QDBusConnection::disconnectFromBus(u"fake-upower-client"_s);
        // deleteLater queues each deletion in the service thread, whose loop is then told to quit
        // and waited for.
        for (FakeUPowerDevice *old : std::as_const(m_devices))
            old->deleteLater();
        m_thread.quit();
        m_thread.wait();
        // Kills the daemon only if it is still running, then waits so no process outlives the
        // test.
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    // Taking the well-known name is what turns available() true for the client.
    void publish() { ASSERT_TRUE(m_service.registerService(u"org.freedesktop.UPower"_s)); }

    // Replaces the device list and takes ownership of the new devices. The old paths are
    // unregistered, the old devices are queued for deletion, and the new ones are registered at
    // d0, d1 and so on in list order, so EnumerateDevices returns them in that order.
    void setDevices(const QList<FakeUPowerDevice *> &devices)
    {
        for (const QDBusObjectPath &path : std::as_const(m_upower.devices))
            m_service.unregisterObject(path.path());
        m_upower.devices.clear();
        for (FakeUPowerDevice *old : std::as_const(m_devices))
            old->deleteLater(); // in its own thread
        m_devices.clear();
        int n = 0;
        for (FakeUPowerDevice *device : devices) {
            const QString path = u"/org/freedesktop/UPower/devices/d"_s + QString::number(n++);
            m_devices.append(device);
            // Moved before registration, so property reads are answered in the service thread.
            device->moveToThread(&m_thread);
            EXPECT_TRUE(
                m_service.registerObject(path, device, QDBusConnection::ExportAllProperties));
            m_upower.devices.append(QDBusObjectPath(path));
        }
    }

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QThread m_thread;
    // Default-named and unconnected until SetUp assigns the real connections.
    QDBusConnection m_service { u""_s };
    QDBusConnection m_client { u""_s };
    FakeUPower m_upower;
    QList<FakeUPowerDevice *> m_devices; // deleted in the service thread
};

// The defaults, state 2 and type 2, are the values the fake device marks as discharging and
// battery. powerSupply false stands for a device such as a mouse.
FakeUPowerDevice *device(
    double energy, double full, uint state = 2, uint type = 2, bool powerSupply = true)
{
    auto *d = new FakeUPowerDevice;
    d->energy = energy;
    d->energyFull = full;
    d->state = state;
    d->type = type;
    d->powerSupply = powerSupply;
    return d;
}

} // namespace

TEST_F(UPowerOnPrivateBus, ReadsTheFirstComputerBattery)
{
    // Built before publish(), so the first checks see a bus with no UPower name on it.
    UPowerPowerSource source(m_client);
    EXPECT_FALSE(source.available()) << "no service on the bus yet";
    EXPECT_EQ(source.battery(), std::nullopt);
    publish();

    struct Case {
        const char *name;
        std::function<QList<FakeUPowerDevice *>()> devices;
        std::optional<PowerReading> expected;
    };
    // State 1 gives a reading with discharging false, and type 3 is skipped like the UPS in the
    // other sources.
    constexpr uint kUps = 3;
    constexpr uint kCharging = 1;
    const Case cases[] = {
        { "no devices", [] { return QList<FakeUPowerDevice *> {}; }, std::nullopt },
        { "half", [] { return QList { device(45.0, 90.0) }; }, PowerReading { 50, true } },
        { "truncated, charging", [] { return QList { device(89.0, 90.0, kCharging) }; },
            PowerReading { 98, false } },
        { "over full", [] { return QList { device(52.5, 50.0) }; }, PowerReading { 100, true } },
        { "full energy 0 skipped", [] { return QList { device(10.0, 0.0) }; }, std::nullopt },
        { "UPS skipped",
            [] {
                // The UPS comes first, so the reading must skip it and take the battery that
                // follows: 30/60 gives 50.
                return QList { device(5.0, 50.0, 2, kUps), device(30.0, 60.0) };
            },
            PowerReading { 50, true } },
        { "mouse battery skipped", [] { return QList { device(5.0, 50.0, 2, 2, false) }; },
            std::nullopt },
        { "first battery wins",
            [] {
                return QList { device(20.0, 100.0, kCharging), device(90.0, 100.0) };
            },
            PowerReading { 20, false } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the devices over the same published service and source, so the source
        // must re-enumerate on each battery() call.
        setDevices(c.devices());
        EXPECT_TRUE(source.available());
        EXPECT_EQ(source.battery(), c.expected);
    }
}

// A connection that never reached a bus gives no service and no reading.
TEST(UPowerPowerSourceTest, NoBusGivesNoReading)
{
    UPowerPowerSource source(QDBusConnection(u"never-connected"_s));
    EXPECT_FALSE(source.available());
    EXPECT_EQ(source.battery(), std::nullopt);
}

// Until the name is published, SystemPowerSource reads the sysfs folder. Once the service answers,
// its result is used, even when it knows no battery and the folder still lists one.
TEST_F(UPowerOnPrivateBus, TheServiceDecidesWhenItAnswersElseTheKernelsFolders)
{
    // The kernel lists a battery at 30 %, charging.
    QTemporaryDir sysfs;
    // Lays out BAT0 the way SysfsFixture does, newline included.
    ASSERT_TRUE(QDir(sysfs.path()).mkpath(u"BAT0"_s));
    const QList<std::pair<QString, QByteArray>> attributes { { u"type"_s, "Battery" },
        { u"energy_now"_s, "30" }, { u"energy_full"_s, "100" }, { u"status"_s, "Charging" } };
    for (const auto &[name, value] : attributes) {
        QFile file(sysfs.filePath(u"BAT0/"_s + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value + '\n');
    }
    // Built with both the bus client and the fake folder, so which one answered shows in the
    // reading: 30 can only come from the folder.
    SystemPowerSource source(m_client, sysfs.path());
    EXPECT_EQ(source.battery(), (PowerReading { 30, false })) << "no service: the folders";

    publish();
    const struct {
        const char *name;
        QList<FakeUPowerDevice *> devices;
        std::optional<PowerReading> expected;
    } cases[] = {
        { "the service's battery", { device(45.0, 90.0) }, PowerReading { 50, true } },
        { "the service knows no battery", {}, std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The empty list case must give nullopt rather than the folder's 30 percent.
        setDevices(c.devices);
        EXPECT_EQ(source.battery(), c.expected);
    }
}
