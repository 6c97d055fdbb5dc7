// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <signal.h>

#include <mutex>
#include <string>
#include <vector>

#include "calendar/core/calendar_companion.h"
#include "platform/desktop_services/calendar_service_bus.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "shell/calendar_services.h"
#include "shell/composition_root.h"
#include "support/desktop_module.h"
#include "support/fake_clock.h"
#include "support/test_calendars.h"

// GLib's headers use "signals" as a field name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

using namespace Qt::Literals::StringLiterals;

namespace
{

constexpr const char *kRegistry = "org.gnome.evolution.dataserver.Sources5";

GVariant *askBus(const char *method, GVariant *arguments, const char *type)
{
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus)
        return nullptr;
    GVariant *reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus",
        "/org/freedesktop/DBus", "org.freedesktop.DBus", method, arguments,
        type ? G_VARIANT_TYPE(type) : nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    g_object_unref(bus);
    return reply;
}

// The registry's program, as the desktop's own service file starts it.
QString registryProgram()
{
    QFile file(u"/usr/share/dbus-1/services/"_s + QString::fromLatin1(kRegistry) + u".service"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpressionMatch found
        = QRegularExpression(u"^Exec=(\\S+)"_s, QRegularExpression::MultilineOption)
              .match(QString::fromUtf8(file.readAll()));
    return found.hasMatch() ? found.captured(1) : QString();
}

// The calendar service made startable on demand on the test's private bus, as a desktop
// has it: the bus starts it through a script that leaves a mark first, so the test sees
// every start. Gone again at the end, the running service with it.
class StartableService
{
public:
    StartableService()
    {
        const QString services = qEnvironmentVariable("KELVO_TEST_SERVICES");
        const QString program = registryProgram();
        if (services.isEmpty() || program.isEmpty())
            return;
        m_serviceFile = QDir(services).filePath(QString::fromLatin1(kRegistry) + u".service"_s);
        const QString script = m_dir.filePath(u"start.sh"_s);
        QFile start(script);
        EXPECT_TRUE(start.open(QIODevice::WriteOnly));
        start.write(
            ("#!/bin/sh\necho started >>'" + marks() + "'\nexec '" + program + "'\n").toUtf8());
        start.close();
        start.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile service(m_serviceFile);
        EXPECT_TRUE(service.open(QIODevice::WriteOnly));
        service.write(
            ("[D-BUS Service]\nName=" + QString::fromLatin1(kRegistry) + "\nExec=" + script + "\n")
                .toUtf8());
        service.close();
        reload();
        m_ready = QTest::qWaitFor([] { return desktopCalendarServiceAvailable(); }, 10000);
    }
    ~StartableService()
    {
        stop();
        if (!m_serviceFile.isEmpty()) {
            QFile::remove(m_serviceFile);
            reload();
        }
    }

    bool ready() const { return m_ready; }
    int starts() const
    {
        QFile file(marks());
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }
    static bool running()
    {
        gboolean owned = FALSE;
        if (GVariant *reply = askBus("NameHasOwner", g_variant_new("(s)", kRegistry), "(b)")) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        return owned;
    }
    // Ends the running service, as a logout would.
    void stop()
    {
        if (GVariant *reply
            = askBus("GetConnectionUnixProcessID", g_variant_new("(s)", kRegistry), "(u)")) {
            guint32 pid = 0;
            g_variant_get(reply, "(u)", &pid);
            g_variant_unref(reply);
            if (pid > 0)
                ::kill(pid_t(pid), SIGTERM);
        }
        EXPECT_TRUE(QTest::qWaitFor([] { return !running(); }, 10000));
    }

private:
    QString marks() const { return m_dir.filePath(u"starts"_s); }
    static void reload()
    {
        if (GVariant *reply = askBus("ReloadConfig", nullptr, nullptr))
            g_variant_unref(reply);
    }

    QTemporaryDir m_dir;
    QString m_serviceFile;
    bool m_ready = false;
};

// Every message the program's own bus connection sends while it lives, as the bus routes
// them: a start of the service is a call to it or a request to start it. The program's
// messages reach the bus in the order it sent them, so once a mark sent last is seen,
// everything it sent before has been seen too.
class BusWatch
{
public:
    BusWatch()
    {
        gchar *address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (!address)
            return;
        m_monitor = g_dbus_connection_new_for_address_sync(address,
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        g_free(address);
        if (!m_monitor)
            return;
        const QByteArray rule
            = "sender='" + QDBusConnection::sessionBus().baseService().toUtf8() + "'";
        const char *rules[] = { rule.constData(), nullptr };
        GVariant *reply = g_dbus_connection_call_sync(m_monitor, "org.freedesktop.DBus",
            "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring", "BecomeMonitor",
            g_variant_new("(^asu)", rules, 0U), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
            nullptr);
        if (!reply)
            return;
        g_variant_unref(reply);
        // A monitor may not answer what it sees: every copy stops here.
        m_filter = g_dbus_connection_add_filter(m_monitor, &BusWatch::seen, this, nullptr);
    }
    ~BusWatch()
    {
        if (!m_monitor)
            return;
        if (m_filter)
            g_dbus_connection_remove_filter(m_monitor, m_filter);
        g_dbus_connection_close_sync(m_monitor, nullptr, nullptr);
        g_object_unref(m_monitor);
    }
    BusWatch(const BusWatch &) = delete;
    BusWatch &operator=(const BusWatch &) = delete;

    bool ready() const { return m_filter != 0; }

    // Sends a mark after what the program has posted so far and waits until the bus
    // routed it; true when no message before it called or started the service.
    bool leftServiceAlone()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QString mark = u"Mark%1"_s.arg(++m_marks);
        QDBusConnection::sessionBus().send(
            QDBusMessage::createSignal(u"/test"_s, u"org.kelvo.Test"_s, mark));
        EXPECT_TRUE(QTest::qWaitFor([&] { return saw(mark.toStdString()); }, 10000));
        const std::lock_guard lock(m_mutex);
        for (const Seen &message : m_seen) {
            if (message.destination == kRegistry || message.member == "StartServiceByName")
                return false;
        }
        return true;
    }

private:
    struct Seen {
        std::string destination;
        std::string member;
    };

    static GDBusMessage *seen(
        GDBusConnection *, GDBusMessage *message, gboolean incoming, gpointer watch)
    {
        if (!incoming)
            return message;
        auto *self = static_cast<BusWatch *>(watch);
        auto text = [](const char *value) { return std::string(value ? value : ""); };
        {
            const std::lock_guard lock(self->m_mutex);
            self->m_seen.push_back({ text(g_dbus_message_get_destination(message)),
                text(g_dbus_message_get_member(message)) });
        }
        g_object_unref(message);
        return nullptr;
    }
    bool saw(const std::string &member)
    {
        const std::lock_guard lock(m_mutex);
        for (const Seen &message : m_seen) {
            if (message.member == member)
                return true;
        }
        return false;
    }

    GDBusConnection *m_monitor = nullptr;
    guint m_filter = 0;
    int m_marks = 0;
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

} // namespace

// The desktop's calendar service is several processes that nothing else on the desktop
// may use: "auto" picks it when the bus could start it, but only connecting starts it,
// and a later start starts it at once only once the user had connected.
TEST(DesktopCalendarService, IsStartedOnlyOnceTheUserConnectsIt)
{
    StartableService service;
    if (registryProgram().isEmpty())
        GTEST_SKIP() << "the desktop's calendar service is not installed";
    ASSERT_TRUE(service.ready()) << "run through tools/with_eds.sh: it makes services startable";
    ASSERT_FALSE(StartableService::running());

    const Calendar utc = *Calendar::forTimeZone(u"UTC"_s);
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(u"defaults.ini"_s));
    defaults.write(Settings::calendarRoot, dir.filePath(u"calendars"_s));
    const auto clock = std::make_shared<FakeClock>(*utc.date(2026, 3, 10) + 9 * 3600);
    // Through the module, as the program does; ctest runs each case in a process of its own.
    const std::shared_ptr<DesktopServices> desktop = builtDesktopServices();
    const bool loadedBefore = desktopModuleMapped();
    BusWatch watch;
    ASSERT_TRUE(watch.ready());
    auto start = [&] {
        auto stores = [&](CalendarServices::StoreKind kind) {
            return CompositionRoot::calendarStore(kind, defaults, clock, utc, desktop);
        };
        return std::make_shared<CalendarServices>(
            CompositionRoot::calendarStore(defaults, clock, utc, desktop), clock, defaults,
            fixedZone(utc), CalendarServices::GoogleClientFactory {}, stores);
    };

    {
        const std::shared_ptr<CalendarServices> services = start();
        CalendarCompanion &engine = services->engine().engine();
        EXPECT_EQ(engine.wording(), PlatformTexts::CalendarWording::desktop);
        // The Manage calendars sheet still offers the folder beside it.
        EXPECT_EQ(engine.otherStore(), PlatformTexts::CalendarWording::folder);
        EXPECT_TRUE(watch.leftServiceAlone());
        EXPECT_EQ(service.starts(), 0);
        EXPECT_FALSE(StartableService::running());
        // Nor are its libraries loaded before then.
        EXPECT_EQ(desktopModuleMapped(), loadedBefore);

        engine.connect();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.requesting(); }, 20000));
        EXPECT_TRUE(engine.connected() && engine.authorized());
        EXPECT_EQ(service.starts(), 1);
        EXPECT_TRUE(desktopModuleMapped());
    }
    service.stop();

    // Connected before: the next start brings the service up without being asked.
    const std::shared_ptr<CalendarServices> again = start();
    CalendarCompanion &engine = again->engine().engine();
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.authorized(); }, 20000));
    EXPECT_EQ(service.starts(), 2);
}
