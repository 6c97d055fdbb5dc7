// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include "platform/eds/eds_event_store.h"
#include "platform/eds/eds_glib.h"
#include "store_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The program D-Bus would start for a service, read from its service file.
QString serviceProgram(const QString &name)
{
    // Reads the system D-Bus service file for the given name and returns the first whitespace-free
    // token after "Exec=" on any line; for example "Exec=/path/prog --flag" yields "/path/prog". A
    // missing or unreadable file, or one with no Exec line, gives an empty string.
    QFile file(QStringLiteral("/usr/share/dbus-1/services/%1.service").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpressionMatch found
        = QRegularExpression(QStringLiteral("^Exec=(\\S+)"), QRegularExpression::MultilineOption)
              .match(QString::fromUtf8(file.readAll()));
    return found.hasMatch() ? found.captured(1) : QString();
}

// Asks the bus daemon through NameHasOwner whether some connection currently holds the name. It
// returns false when there is no session bus, or when the call fails or takes more than one
// second.
bool nameOwned(const char *name)
{
    GErrorHolder error;
    GRef<GDBusConnection> bus = adoptRef(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
    if (!bus)
        return false;
    GVariant *reply = g_dbus_connection_call_sync(bus.get(), "org.freedesktop.DBus",
        "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
        G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

// Both names must be owned before the service counts as started. startService launches them in
// this order and stopService ends them in reverse.
const char *const kServiceNames[]
    = { "org.gnome.evolution.dataserver.Sources5", "org.gnome.evolution.dataserver.Calendar8" };

// The desktop's calendar service, run by the test in a throwaway home on the private
// session bus of tools/with_eds.sh: the source registry and the calendar factory. The
// bus starts no service by itself, so stopping them makes the service go away.
class DesktopFixture final : public StoreFixture
{
public:
    // Every early return below still builds m_store, because store() and the destructor
    // dereference it unchecked.
    explicit DesktopFixture(const Calendar &local)
        : m_local(local)
    {
        if (qEnvironmentVariable("KELVO_PRIVATE_EDS_BUS") != u"1") {
            ADD_FAILURE() << "run through tools/with_eds.sh: the desktop calendar tests need a "
                             "private session bus";
            // Never the user's own calendars.
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kelvo-bus");
            m_store = std::make_unique<EdsEventStore>(EdsEventStore::Config(m_local));
            return;
        }
        // The processes have to hold their bus names before the registry is created.
        // e_source_registry_new_sync reaches the registry over that bus.
        startService();
        GErrorHolder error;
        m_registry = adoptRef(e_source_registry_new_sync(nullptr, error.out()));
        if (!m_registry) {
            ADD_FAILURE() << "no source registry: " << (error.error ? error.error->message : "");
            m_store = std::make_unique<EdsEventStore>(EdsEventStore::Config(m_local));
            return;
        }
        // Only the test's own calendars, and the user's mail identity.
        for (const char *builtIn : { "system-calendar", "birthdays" }) {
            // A built-in source that the registry does not have is skipped. A present one is
            // disabled and written back through the registry, so the store's list leaves it out.
            if (GRef<ESource> source
                = adoptRef(e_source_registry_ref_source(m_registry.get(), builtIn))) {
                e_source_set_enabled(source.get(), FALSE);
                GErrorHolder writeError;
                EXPECT_TRUE(e_source_write_sync(source.get(), nullptr, writeError.out()))
                    << builtIn << ": " << (writeError.error ? writeError.error->message : "");
            }
        }
        // A fresh source that carries only a mail identity with kOwnAddress, committed like any
        // calendar source.
        GRef<ESource> identity = adoptRef(e_source_new(nullptr, nullptr, nullptr));
        e_source_set_display_name(identity.get(), "Me");
        e_source_mail_identity_set_address(
            static_cast<ESourceMailIdentity *>(
                e_source_get_extension(identity.get(), E_SOURCE_EXTENSION_MAIL_IDENTITY)),
            kOwnAddress);
        commit(identity.get());
        EdsEventStore::Config config(local);
        config.settleMilliseconds = 10;
        config.retryMilliseconds = 200;
        m_store = std::make_unique<EdsEventStore>(config);
        // Proves that the store reached the service and that disabling the built-in sources took
        // effect, since no calendar may be listed yet.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return m_store->accessGranted() && m_store->calendars().isEmpty(); }, 20000));
    }
    ~DesktopFixture() override
    {
        // Teardown runs from users to service: the store, then cached clients, then the registry,
        // and the processes last. Nothing then holds a connection to a process being terminated.
        m_store.reset();
        m_clients.clear();
        m_registry.reset();
        stopService();
    }

    const char *name() const override { return "desktop"; }
    EventStore &store() override { return *m_store; }

    // Registers a source whose uid is the folder name. Its parent and backend name choose a
    // writable local calendar or a read-only one. The title falls back to the folder name.
    QString addCalendar(
        const QString &folder, const QString &title, bool writable, const QString &color) override
    {
        GErrorHolder error;
        GRef<ESource> source
            = adoptRef(e_source_new_with_uid(folder.toUtf8().constData(), nullptr, error.out()));
        e_source_set_display_name(source.get(), (title.isEmpty() ? folder : title).toUtf8());
        e_source_set_parent(source.get(), writable ? "local-stub" : "contacts-stub");
        auto *calendar = static_cast<ESourceCalendar *>(
            e_source_get_extension(source.get(), E_SOURCE_EXTENSION_CALENDAR));
        // The birthdays of the address book: a calendar the service keeps read-only.
        e_source_backend_set_backend_name(
            E_SOURCE_BACKEND(calendar), writable ? "local" : "contacts");
        if (!color.isEmpty())
            e_source_selectable_set_color(E_SOURCE_SELECTABLE(calendar), color.toUtf8());
        commit(source.get());
        QString id = folder;
        // "%" is escaped before "|" so the "%" of "%7C" is not escaped again. For example "a|b%"
        // becomes "a|b%25", then "a%7Cb%25". clientOf undoes the two steps in the opposite order.
        id.replace(u'%', QStringLiteral("%25")).replace(u'|', QStringLiteral("%7C"));
        settle(id);
        return id;
    }

    // The service rewrites a time in a zone it does not know as UTC when an event is
    // saved through it, but keeps a calendar file's events as written.
    QString addCalendarHolding(const QString &folder, const QByteArray &text) override
    {
        // The file goes under the throwaway home's XDG data directory, in a folder named like the
        // source uid that addCalendar then registers.
        const QString path = m_home.filePath(u"data/evolution/calendar/"_s + folder);
        EXPECT_TRUE(QDir().mkpath(path));
        QFile file(path + u"/calendar.ics"_s);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        return addCalendar(folder, folder, true, {});
    }

    // A missing uid is filled with a fresh UUID, so the wait below can find the event by it. The
    // ASSERTs return from this method early and skip the wait.
    void addEvent(const QString &calendarId, const EventSpec &spec) override
    {
        EventSpec event = spec;
        if (event.uid.isEmpty())
            event.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        GRef<ICalComponent> calendar
            = adoptRef(i_cal_component_new_from_string(icalText(event, m_local).constData()));
        ASSERT_TRUE(calendar);
        ECalClient *client = clientOf(calendarId);
        ASSERT_TRUE(client);
        // The event first, then each moved or cancelled instance as a change of that
        // instance alone, as a calendar app makes them.
        bool first = true;
        // Walks every VEVENT that icalText produced. The first creates the event. Each later one
        // modifies only the instance it names.
        for (GRef<ICalComponent> component = adoptRef(
                 i_cal_component_get_first_component(calendar.get(), I_CAL_VEVENT_COMPONENT));
             component; component = adoptRef(i_cal_component_get_next_component(
                            calendar.get(), I_CAL_VEVENT_COMPONENT))) {
            GErrorHolder error;
            const bool saved = first
                ? e_cal_client_create_object_sync(client, component.get(),
                    E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr, error.out())
                : e_cal_client_modify_object_sync(client, component.get(), E_CAL_OBJ_MOD_THIS,
                    E_CAL_OPERATION_FLAG_NONE, nullptr, error.out());
            ASSERT_TRUE(saved) << (error.error ? error.error->message : "");
            first = false;
        }
        // Wait until the store's live view has it.
        const bool arrived = QTest::qWaitFor(
            [&] {
                // The window runs from one day before the start to 400 days after, and it matches
                // on uid. An instance of a recurring event inside it is enough.
                const QList<StoreOccurrence> found = m_store->occurrences(
                    event.start - 86400, event.start + 400 * 86400.0, { calendarId });
                return std::any_of(found.begin(), found.end(),
                    [&](const StoreOccurrence &o) { return o.eventId == event.uid; });
            },
            10000);
        EXPECT_TRUE(arrived) << qPrintable(event.uid);
    }

    // Granting relaunches the processes and drops cached clients, which belonged to the old
    // processes. It then waits until each listed calendar is read again. Denying stops the
    // processes and waits for the store to notice.
    void setAccess(bool granted) override
    {
        if (granted) {
            startService();
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_store->accessGranted(); }, 20000));
            m_clients.clear();
            for (const StoreCalendar &calendar : m_store->calendars())
                settle(calendar.id);
        } else {
            stopService();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !m_store->accessGranted(); }, 10000));
        }
    }
    bool supportsRecurrence() const override { return true; }
    // The service gives every calendar a colour of its own.
    quint32 colourWhenNoneGiven() const override { return 0xffbeceddu; }
    bool supportsReadOnly() const override { return true; }

    // Reads the calendar's objects through the match-all query "#t". Only uid, title, start, end,
    // all-day flag and location are filled. An unknown calendar or a failed query gives an empty
    // list.
    QList<EventSpec> savedEvents(const QString &calendarId) override
    {
        QList<EventSpec> result;
        ECalClient *client = clientOf(calendarId);
        GSList *objects = nullptr;
        GErrorHolder error;
        if (!client
            || !e_cal_client_get_object_list_sync(client, "#t", &objects, nullptr, error.out()))
            return result;
        for (GSList *item = objects; item; item = item->next) {
            auto *component = static_cast<ICalComponent *>(item->data);
            GRef<ICalTime> start = adoptRef(i_cal_component_get_dtstart(component));
            GRef<ICalTime> end = adoptRef(i_cal_component_get_dtend(component));
            const char *summary = i_cal_component_get_summary(component);
            const char *location = i_cal_component_get_location(component);
            result.append({ QString::fromUtf8(i_cal_component_get_uid(component)),
                summary ? std::optional(QString::fromUtf8(summary)) : std::nullopt,
                instant(start.get()), instant(end.get()), bool(i_cal_time_is_date(start.get())),
                QString::fromUtf8(location ? location : ""), {}, {}, {}, false, {} });
        }
        // Each listed component is unreferenced along with the list itself.
        g_slist_free_full(objects, g_object_unref);
        return result;
    }

private:
    // A date-only time becomes local midnight in m_local. Any other time is converted in its own
    // zone, or as UTC when it has none.
    Instant instant(const ICalTime *time) const
    {
        int year = 0, month = 0, day = 0;
        i_cal_time_get_date(time, &year, &month, &day);
        if (i_cal_time_is_date(time))
            return *m_local.date(year, month, day);
        ICalTimezone *zone = i_cal_time_get_timezone(time);
        return Instant::fromUnixSeconds(double(
            i_cal_time_as_timet_with_zone(time, zone ? zone : i_cal_timezone_get_utc_timezone())));
    }

    // Without a registry, because the constructor failed, nothing is committed and nothing is
    // reported.
    void commit(ESource *source)
    {
        if (!m_registry)
            return;
        GErrorHolder error;
        EXPECT_TRUE(
            e_source_registry_commit_source_sync(m_registry.get(), source, nullptr, error.out()))
            << (error.error ? error.error->message : "");
    }

    // Waits until the store lists the calendar and has read it in full.
    void settle(const QString &calendarId)
    {
        // Each poll touches the calendar through a near-empty query, then asks the store whether
        // it has finished reading it.
        const bool loaded = QTest::qWaitFor(
            [&] {
                m_store->occurrences(Instant {}, Instant { 1 }, { calendarId });
                return static_cast<EdsEventStore &>(*m_store).loaded(calendarId);
            },
            20000);
        EXPECT_TRUE(loaded) << qPrintable(calendarId);
    }

    // Clients are cached by calendar id and owned by m_clients. The returned pointer stays valid
    // until that hash is cleared by setAccess or the destructor. The connect call waits up to 30
    // seconds.
    ECalClient *clientOf(const QString &calendarId)
    {
        if (GRef<ECalClient> known = m_clients.value(calendarId))
            return known.get();
        if (!m_registry)
            return nullptr;
        // Turns the escaped id back into the source uid: "%7C" first, then "%25".
        const QString uid = QString(calendarId).replace(u"%7C"_s, u"|"_s).replace(u"%25"_s, u"%"_s);
        GRef<ESource> source
            = adoptRef(e_source_registry_ref_source(m_registry.get(), uid.toUtf8().constData()));
        if (!source)
            return nullptr;
        GErrorHolder error;
        EClient *client = e_cal_client_connect_sync(
            source.get(), E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 30, nullptr, error.out());
        if (!client)
            return nullptr;
        m_clients.insert(calendarId, adoptRef(E_CAL_CLIENT(client)));
        return E_CAL_CLIENT(client);
    }

    // Each program runs with HOME and the XDG config, data and cache directories inside the
    // throwaway home, and with settings kept in memory. A missing service file makes the ASSERT
    // return at once, and processes already launched stay in m_service.
    void startService()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(
            QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        environment.insert(
            QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(
            QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        for (const char *service : kServiceNames) {
            const QString program = serviceProgram(QString::fromLatin1(service));
            ASSERT_FALSE(program.isEmpty()) << service;
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->setStandardOutputFile(QProcess::nullDevice());
            process->start(program, {});
            ASSERT_TRUE(process->waitForStarted(10000)) << qPrintable(program);
            m_service.push_back(std::move(process));
        }
        // A started process is not yet usable. The wait holds until the bus reports an owner for
        // each name.
        for (const char *service : kServiceNames)
            ASSERT_TRUE(QTest::qWaitFor([&] { return nameOwned(service); }, 20000)) << service;
    }

    void stopService()
    {
        // Processes are ended in reverse launch order. Each gets SIGTERM first, and a kill only
        // after five seconds without exit.
        for (auto it = m_service.rbegin(); it != m_service.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(5000)) {
                (*it)->kill();
                (*it)->waitForFinished(5000);
            }
        }
        m_service.clear();
        // Ensures the names are released before anything restarts them or the test goes on.
        for (const char *service : kServiceNames)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !nameOwned(service); }, 10000)) << service;
    }

    Calendar m_local;
    QTemporaryDir m_home;
    std::vector<std::unique_ptr<QProcess>> m_service;
    GRef<ESourceRegistry> m_registry;
    QHash<QString, GRef<ECalClient>> m_clients;
    std::unique_ptr<EdsEventStore> m_store;
};
} // namespace

// Builds the desktop fixture. Any setup failure shows up as test failures rather than a null
// result.
std::unique_ptr<StoreFixture> makeDesktopFixture(const Calendar &local)
{
    return std::make_unique<DesktopFixture>(local);
}
