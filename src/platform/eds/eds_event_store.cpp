// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/eds/eds_event_store.h"

#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

#include "platform/eds/eds_fixed_zones.h"
#include "platform/eds/eds_occurrences.h"
#include "platform/gbus/glib_session_bus.h"
#include "platform/glib_event_loop.h"

namespace
{
// The bus name of the service's source registry. It is both watched for an owner and asked about
// directly with NameHasOwner.
const char *const kRegistryName = "org.gnome.evolution.dataserver.Sources5";

// Calendar identifiers never contain "|" (it separates the parts of an occurrence id).
QString calendarIdOf(const char *uid)
{
    // Escapes "%" before "|" so that the "%7C" made by the second replace is not escaped again.
    // For example, "a|b%" becomes "a|b%25" and then "a%7Cb%25". Distinct UIDs therefore stay
    // distinct.
    QString id = QString::fromUtf8(uid);
    id.replace(u'%', QStringLiteral("%25"));
    id.replace(u'|', QStringLiteral("%7C"));
    return id;
}

// Accepts only "#rrggbb" after trimming: "#3465a4" gives 0xff3465a4, fully opaque. A null text, a
// short form such as "#abc", a name, or digits that fail to parse all give 0.
quint32 colorOf(const char *text)
{
    QString hex = QString::fromUtf8(text ? text : "").trimmed();
    if (!hex.startsWith(u'#') || hex.size() != 7)
        return 0;
    bool ok = false;
    const uint rgb = hex.mid(1).toUInt(&ok, 16);
    return ok ? 0xff000000u | rgb : 0;
}

// iCalendar text keeps line feeds only; a carriage return would be lost on reading.
QByteArray textValue(QString text)
{
    // Pairs are replaced first, so "a\r\nb" becomes "a\nb" and not two line feeds. A lone "\r"
    // then becomes "\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.toUtf8();
}

// `connecting` and `viewRequested` mark a client connect and a view request in flight, so neither
// is asked for twice. `viewWanted` stays set once occurrences were asked for, even across a
// dropped client. `complete` is set when the view reports its first load done. `zonesAsked` keeps
// a zone from being requested again, even if the first request gave nothing.
struct CalendarState {
    GRef<ESource> source;
    GRef<ECalClient> client;
    GRef<ECalClientView> view;
    bool connecting = false;
    bool viewWanted = false;
    bool viewRequested = false;
    bool complete = false;
    QHash<QString, EdsSeries> events; // by UID
    QHash<QString, GRef<ICalTimezone>> zones; // zones defined by the calendar itself
    QSet<QString> zonesAsked;
};
} // namespace

// State shared by the GLib callbacks. Each one receives this object, or a `Call`, as its user
// data. Signal handlers are removed by that same data pointer.
struct EdsEventStore::Private {
    explicit Private(Config config)
        : config(std::move(config))
    {
    }
    // Set by the constructor right after construction; the callbacks reach the QObject through it.
    EdsEventStore *q = nullptr;
    Config config;
    // False when the event loop does not run GLib sources. Nothing then connects, and
    // requestAccess answers at once with the current state.
    bool usable = true;
    // Shared by every asynchronous call except saves; the destructor cancels it.
    GRef<GCancellable> cancellable = adoptRef(g_cancellable_new());
    int generation = 0; // bumped when the service goes away: older answers are dropped
    GRef<ESourceRegistry> registry;
    bool connecting = false;
    bool owned = false; // the registry's bus name has an owner
    // Held while it is open, so the service's client library shares this connection.
    GRef<GDBusConnection> bus;
    guint watch = 0;
    // Keyed by the escaped calendar id. A shared_ptr lets a caller keep a state alive after it has
    // left the hash.
    QHash<QString, std::shared_ptr<CalendarState>> calendars;
    QSet<QString> ownAddresses;
    // Callbacks of requestAccess waiting for the registry; all are answered together by
    // answerWaiting.
    QList<std::function<void(AccessAnswer)>> waiting;
    std::function<void()> changed;
    // Single-shot: each announce restarts it, so a burst of changes gives one call of `changed`
    // once `settleMilliseconds` pass without another.
    QTimer settle;
    // Repeating: runs everythingUp until that finds every part connected and stops it.
    QTimer retry;
    // The built-in zone for the configured local zone id; null when the id is not a built-in one.
    ICalTimezone *defaultZone = nullptr;

    // What an asynchronous call carries to its answer.
    struct Call {
        // The QPointer turns null if the store is destroyed before the answer, and `generation`
        // detects that the service went away in between. `tzid` is used only by zone lookups.
        QPointer<EdsEventStore> store;
        int generation = 0;
        QString calendarId;
        QByteArray tzid;
    };
    // Allocated on the heap; ownership passes to the asynchronous callback. That callback wraps it
    // in a unique_ptr before anything else, so it is freed on every path, stale answers included.
    Call *call(const QString &calendarId = {}, const QByteArray &tzid = {})
    {
        return new Call { q, generation, calendarId, tzid };
    }
    // The store of a call still current, or none.
    static Private *current(const Call &call)
    {
        // Null when the store is gone or when serviceGone or the destructor has bumped the
        // generation since the call began.
        if (!call.store || call.store->d->generation != call.generation)
            return nullptr;
        return call.store->d.get();
    }

    void announce() { settle.start(); }

    // The session bus, watched for the service's name; false when there is none.
    bool busUp()
    {
        // Reuses the connection while it is open. Otherwise it drops the old watch and handlers
        // before taking a new one. The name watch reports the name's current state through
        // onAppeared or onVanished once it is known.
        if (bus && !g_dbus_connection_is_closed(bus.get()))
            return true;
        dropBus();
        bus = adoptRef(glibSessionBus());
        if (!bus)
            return false;
        g_signal_connect(bus.get(), "closed", G_CALLBACK(onBusClosed), this);
        watch = g_bus_watch_name_on_connection(bus.get(), kRegistryName,
            G_BUS_NAME_WATCHER_FLAGS_NONE, onAppeared, onVanished, this, nullptr);
        return true;
    }

    // Unwatches and disconnects before releasing the connection, so none of these callbacks can
    // reach this object afterwards.
    void dropBus()
    {
        if (watch)
            g_bus_unwatch_name(watch);
        watch = 0;
        if (bus)
            g_signal_handlers_disconnect_by_data(bus.get(), this);
        bus.reset();
    }

    // The bus went away (it may come back at the same address): let go of everything
    // on it, so GLib makes a new connection once one can be made.
    static void onBusClosed(GDBusConnection *, gboolean, GError *, gpointer data)
    {
        // The teardown runs as a queued call on the store, not inside the signal's emission. The
        // QPointer skips it if the store was destroyed first. serviceGone bumps the generation, so
        // answers still coming from the old connection are dropped.
        EdsEventStore *q = static_cast<Private *>(data)->q;
        QMetaObject::invokeMethod(
            q,
            [store = QPointer<EdsEventStore>(q)] {
                if (!store)
                    return;
                Private *d = store->d.get();
                d->owned = false;
                d->dropBus();
                d->serviceGone();
            },
            Qt::QueuedConnection);
    }

    // With no bus, it retries later and answers waiting callers with "not granted", since there is
    // no registry. `connecting` keeps onAppeared, requestAccess and everythingUp from starting a
    // second registry.
    void connectRegistry()
    {
        if (!busUp()) {
            retry.start();
            answerWaiting();
            return;
        }
        connecting = true;
        e_source_registry_new(cancellable.get(), onRegistry, call());
    }

    // The registry is adopted before the staleness check, so a stale one is still released.
    static void onRegistry(GObject *, GAsyncResult *result, gpointer data)
    {
        std::unique_ptr<Call> call(static_cast<Call *>(data));
        GErrorHolder error;
        GRef<ESourceRegistry> registry
            = adoptRef(e_source_registry_new_finish(result, error.out()));
        Private *d = current(*call);
        if (!d)
            return;
        d->connecting = false;
        // On failure, waiting callers learn they have no access, and announce lets listeners read
        // the empty state again.
        if (!registry) {
            d->retry.start();
            d->answerWaiting();
            d->announce();
            return;
        }
        // The name is already known to have an owner, so the registry can be used at once.
        if (d->owned) {
            d->adopt(registry);
            return;
        }
        // A registry made while nobody owns the service's name watches an empty bus. The
        // bus answers in order, after the service's own replies, whether it is there.
        if (!d->busUp()) {
            d->retry.start();
            d->answerWaiting();
            return;
        }
        // Stays "connecting" while the owner check runs; `OwnerCheck` copies the call and keeps
        // the new registry alive until the answer, which has a 5000 ms time limit.
        d->connecting = true;
        g_dbus_connection_call(d->bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", kRegistryName),
            G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 5000, d->cancellable.get(),
            onOwnerChecked, new OwnerCheck { *call, registry });
    }

    struct OwnerCheck {
        Call call;
        GRef<ESourceRegistry> registry;
    };

    // A failed call leaves `owned` FALSE and is treated as no owner. A positive answer also sets
    // `owned`, since the watch may not have reported the owner yet.
    static void onOwnerChecked(GObject *bus, GAsyncResult *result, gpointer data)
    {
        std::unique_ptr<OwnerCheck> check(static_cast<OwnerCheck *>(data));
        GErrorHolder error;
        gboolean owned = FALSE;
        if (GVariant *reply
            = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, error.out())) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        Private *d = current(check->call);
        if (!d)
            return;
        d->connecting = false;
        if (owned) {
            d->owned = true;
            d->adopt(check->registry);
        } else {
            d->retry.start();
            d->answerWaiting();
            d->announce();
        }
    }

    // Handlers take this object as data; serviceGone and the destructor remove them by it. Sources
    // are listed before the waiting callers are answered, so those callers already find the
    // calendars.
    void adopt(const GRef<ESourceRegistry> &made)
    {
        registry = made;
        for (const char *name : { "source-added", "source-removed", "source-changed",
                 "source-enabled", "source-disabled" })
            g_signal_connect(registry.get(), name, G_CALLBACK(onSourcesChanged), this);
        syncSources();
        answerWaiting();
        announce();
    }

    // Access needs both a registry and an owner of the service's name.
    bool granted() const { return registry && owned; }

    void answerWaiting()
    {
        // Exchanged first, so a callback that calls requestAccess again lands in a fresh list, not
        // in the one being walked.
        const QList<std::function<void(AccessAnswer)>> answers = std::exchange(waiting, {});
        for (const auto &done : answers)
            done(AccessAnswer(granted()));
    }

    static void onSourcesChanged(ESourceRegistry *, ESource *, gpointer data)
    {
        static_cast<Private *>(data)->syncSources();
    }

    // Starts a registry unless one exists or is being made. With one already there, it relists the
    // sources and answers the waiting callers. If the registry is still being made, onRegistry
    // answers them.
    static void onAppeared(GDBusConnection *, const gchar *, const gchar *, gpointer data)
    {
        auto *d = static_cast<Private *>(data);
        d->owned = true;
        if (!d->registry && !d->connecting)
            d->connectRegistry();
        if (d->registry) {
            d->syncSources();
            d->answerWaiting();
        }
    }

    // Tears down only a registry adopted while the name had an owner. A first report of "no owner"
    // at watch start changes nothing.
    static void onVanished(GDBusConnection *, const gchar *, gpointer data)
    {
        auto *d = static_cast<Private *>(data);
        const bool was = d->owned;
        d->owned = false;
        if (d->registry && was)
            d->serviceGone();
    }

    // The generation bump drops every answer in flight: registry, owner check, clients, views and
    // zones. Clearing `connecting` lets the retry start a new registry.
    void serviceGone()
    {
        ++generation;
        connecting = false;
        if (registry)
            g_signal_handlers_disconnect_by_data(registry.get(), this);
        registry.reset();
        for (const QString &id : calendars.keys())
            dropCalendar(id);
        announce();
        retry.start();
    }

    // Keeps `source` and `viewWanted`, so a reconnect restores the view of a calendar already
    // asked for. The events are cleared, so its occurrences stay empty until the new view refills
    // them.
    void dropClient(CalendarState &state)
    {
        if (state.view)
            g_signal_handlers_disconnect_by_data(state.view.get(), this);
        if (state.client)
            g_signal_handlers_disconnect_by_data(state.client.get(), this);
        state.view.reset();
        state.client.reset();
        state.viewRequested = false;
        state.complete = false;
        state.events.clear();
        state.zones.clear();
        state.zonesAsked.clear();
    }

    void dropCalendar(const QString &id)
    {
        if (std::shared_ptr<CalendarState> state = calendars.take(id))
            dropClient(*state);
    }

    // Relists the enabled calendar sources. Each one gets a fresh `source` (title and color may
    // change); new ones connect at once, and missing or disabled ones are dropped. The set of the
    // user's addresses is rebuilt from scratch each time.
    void syncSources()
    {
        if (!registry)
            return;
        QSet<QString> present;
        GList *list = e_source_registry_list_enabled(registry.get(), E_SOURCE_EXTENSION_CALENDAR);
        QSet<QString> addresses;
        for (GList *item = list; item; item = item->next) {
            auto *source = static_cast<ESource *>(item->data);
            const QString id = calendarIdOf(e_source_get_uid(source));
            present.insert(id);
            // operator[] inserts an empty pointer for an unknown id, which marks the calendar as
            // new.
            std::shared_ptr<CalendarState> &state = calendars[id];
            const bool fresh = !state;
            if (fresh)
                state = std::make_shared<CalendarState>();
            state->source = shareRef(source);
            if (e_source_has_extension(source, E_SOURCE_EXTENSION_WEBDAV_BACKEND)) {
                auto *webdav = static_cast<ESourceWebdav *>(
                    e_source_get_extension(source, E_SOURCE_EXTENSION_WEBDAV_BACKEND));
                if (const char *address = e_source_webdav_get_email_address(webdav))
                    addresses.insert(QString::fromUtf8(address).trimmed().toLower());
            }
            if (fresh)
                connectClient(id);
        }
        g_list_free_full(list, g_object_unref);
        // Iterates a copy of the keys, since dropCalendar takes entries out of the hash.
        for (const QString &id : calendars.keys()) {
            if (!present.contains(id))
                dropCalendar(id);
        }

        // Who the user is: every mail identity the service knows, with its aliases.
        GList *identities
            = e_source_registry_list_enabled(registry.get(), E_SOURCE_EXTENSION_MAIL_IDENTITY);
        for (GList *item = identities; item; item = item->next) {
            auto *identity = static_cast<ESourceMailIdentity *>(e_source_get_extension(
                static_cast<ESource *>(item->data), E_SOURCE_EXTENSION_MAIL_IDENTITY));
            if (const char *address = e_source_mail_identity_get_address(identity))
                addresses.insert(QString::fromUtf8(address).trimmed().toLower());
            if (GHashTable *aliases = e_source_mail_identity_get_aliases_as_hash_table(identity)) {
                GHashTableIter iter;
                gpointer key = nullptr;
                g_hash_table_iter_init(&iter, aliases);
                while (g_hash_table_iter_next(&iter, &key, nullptr))
                    addresses.insert(
                        QString::fromUtf8(static_cast<const char *>(key)).trimmed().toLower());
                g_hash_table_unref(aliases);
            }
        }
        g_list_free_full(identities, g_object_unref);
        // An address of only spaces trims to empty and must not count as the user's.
        addresses.remove(QString());
        ownAddresses = addresses;
        announce();
    }

    // Precondition: `id` is in `calendars`; for an unknown id, value() gives null and this
    // dereferences it. The 30 is the library's wait, in seconds, for the backend to connect.
    void connectClient(const QString &id)
    {
        CalendarState &state = *calendars.value(id);
        state.connecting = true;
        e_cal_client_connect(state.source.get(), E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 30,
            cancellable.get(), onClient, call(id));
    }

    // The connect result is adopted before the staleness check so it is always released. A
    // calendar removed meanwhile is skipped. On failure `client` stays empty with `connecting`
    // cleared, so the next retry tries again.
    static void onClient(GObject *, GAsyncResult *result, gpointer data)
    {
        std::unique_ptr<Call> call(static_cast<Call *>(data));
        GErrorHolder error;
        EClient *client = e_cal_client_connect_finish(result, error.out());
        GRef<ECalClient> owned = adoptRef(client ? E_CAL_CLIENT(client) : nullptr);
        Private *d = current(*call);
        if (!d)
            return;
        std::shared_ptr<CalendarState> state = d->calendars.value(call->calendarId);
        if (!state)
            return;
        state->connecting = false;
        if (!owned) {
            d->retry.start();
            return;
        }
        state->client = owned;
        g_signal_connect(owned.get(), "backend-died", G_CALLBACK(onBackendDied), d);
        g_signal_connect(owned.get(), "notify::readonly", G_CALLBACK(onReadOnly), d);
        // A view asked for before the client existed starts now.
        if (state->viewWanted)
            d->startView(call->calendarId);
        d->announce();
    }

    // Writability is part of what calendars() reports, so a change is announced.
    static void onReadOnly(GObject *, GParamSpec *, gpointer data)
    {
        static_cast<Private *>(data)->announce();
    }

    // Drops only the client of that calendar; the entry stays, so everythingUp reconnects it on
    // the next retry.
    static void onBackendDied(EClient *client, gpointer data)
    {
        auto *d = static_cast<Private *>(data);
        for (const std::shared_ptr<CalendarState> &state : std::as_const(d->calendars)) {
            if (state->client.get() == E_CAL_CLIENT(client))
                d->dropClient(*state);
        }
        d->announce();
        d->retry.start();
    }

    // Returns without asking when there is no client yet, when a view exists, or when one is
    // already requested.
    void startView(const QString &id)
    {
        std::shared_ptr<CalendarState> state = calendars.value(id);
        if (!state || !state->client || state->view || state->viewRequested)
            return;
        state->viewRequested = true;
        // Every event of the calendar: any window, such as another month, is then
        // answered from memory without asking the service again.
        e_cal_client_get_view(state->client.get(), "#t", cancellable.get(), onView, call(id));
    }

    // A view for a client replaced since the request belongs to a dropped client and is skipped.
    // `viewRequested` is cleared before the failure check, so a retry can ask again.
    static void onView(GObject *source, GAsyncResult *result, gpointer data)
    {
        std::unique_ptr<Call> call(static_cast<Call *>(data));
        GErrorHolder error;
        ECalClientView *view = nullptr;
        e_cal_client_get_view_finish(E_CAL_CLIENT(source), result, &view, error.out());
        GRef<ECalClientView> owned = adoptRef(view);
        Private *d = current(*call);
        if (!d)
            return;
        std::shared_ptr<CalendarState> state = d->calendars.value(call->calendarId);
        if (!state || state->client.get() != E_CAL_CLIENT(source))
            return;
        state->viewRequested = false;
        if (!owned) {
            d->retry.start();
            return;
        }
        state->view = owned;
        g_signal_connect(owned.get(), "objects-added", G_CALLBACK(onObjects), d);
        g_signal_connect(owned.get(), "objects-modified", G_CALLBACK(onObjects), d);
        g_signal_connect(owned.get(), "objects-removed", G_CALLBACK(onRemoved), d);
        g_signal_connect(owned.get(), "complete", G_CALLBACK(onComplete), d);
        GErrorHolder startError;
        e_cal_client_view_start(owned.get(), startError.out());
        // A view that would not start is let go, so everythingUp requests a new one.
        if (startError.error) {
            g_signal_handlers_disconnect_by_data(owned.get(), d);
            state->view.reset();
            d->retry.start();
        }
    }

    // Linear search by view. Null for a view no longer held, whose signals may still be arriving.
    CalendarState *stateOf(ECalClientView *view)
    {
        for (const std::shared_ptr<CalendarState> &state : std::as_const(calendars)) {
            if (state->view.get() == view)
                return state.get();
        }
        return nullptr;
    }

    // An instance, which has a recurrence id, goes into `overrides`; anything else replaces the
    // master. The same object arriving again replaces its earlier copy. A series can hold
    // overrides without a master.
    static void keep(CalendarState &state, ICalComponent *component)
    {
        const QString uid = QString::fromUtf8(i_cal_component_get_uid(component));
        EdsSeries &series = state.events[uid];
        if (e_cal_util_component_is_instance(component))
            series.overrides.insert(recurrenceKey(component), shareRef(component));
        else
            series.master = shareRef(component);
    }

    // Serves both added and modified objects, since keep replaces what was stored.
    static void onObjects(ECalClientView *view, const GSList *objects, gpointer data)
    {
        auto *d = static_cast<Private *>(data);
        CalendarState *state = d->stateOf(view);
        if (!state)
            return;
        for (const GSList *item = objects; item; item = item->next)
            keep(*state, static_cast<ICalComponent *>(item->data));
        d->announce();
    }

    // A null or empty recurrence id removes the whole series with its overrides. Otherwise only
    // that override goes, and the series is erased once it has neither a master nor overrides.
    static void onRemoved(ECalClientView *view, const GSList *ids, gpointer data)
    {
        auto *d = static_cast<Private *>(data);
        CalendarState *state = d->stateOf(view);
        if (!state)
            return;
        for (const GSList *item = ids; item; item = item->next) {
            auto *id = static_cast<ECalComponentId *>(item->data);
            const QString uid = QString::fromUtf8(e_cal_component_id_get_uid(id));
            const char *rid = e_cal_component_id_get_rid(id);
            if (!rid || !*rid) {
                state->events.remove(uid);
                continue;
            }
            auto series = state->events.find(uid);
            if (series == state->events.end())
                continue;
            series->overrides.remove(QString::fromUtf8(rid));
            if (!series->master && series->overrides.isEmpty())
                state->events.erase(series);
        }
        d->announce();
    }

    // Any error is ignored; the view counts as loaded once it reports complete, which is what
    // loaded() checks.
    static void onComplete(ECalClientView *view, const GError *, gpointer data)
    {
        auto *d = static_cast<Private *>(data);
        if (CalendarState *state = d->stateOf(view))
            state->complete = true;
        d->announce();
    }

    // A zone the calendar defines itself arrives later; the occurrences that need it
    // follow with the next change announced. A name that only gives an offset ("UTC+01",
    // sent without a definition by Exchange) is read as that offset unless the calendar
    // defines it.
    ICalTimezone *zone(const QString &calendarId, CalendarState &state, const char *tzid)
    {
        // Looks in order at the calendar's own definitions, then a built-in zone by tzid, then a
        // built-in zone by location name. Only then does it ask the service, once per name for as
        // long as the client lasts, and fall back to edsFixedOffsetZone.
        const QByteArray name(tzid);
        if (const GRef<ICalTimezone> known = state.zones.value(QString::fromUtf8(name)))
            return known.get();
        if (ICalTimezone *builtin = i_cal_timezone_get_builtin_timezone_from_tzid(tzid))
            return builtin;
        if (ICalTimezone *builtin = i_cal_timezone_get_builtin_timezone(tzid))
            return builtin;
        if (state.client && !state.zonesAsked.contains(QString::fromUtf8(name))) {
            state.zonesAsked.insert(QString::fromUtf8(name));
            e_cal_client_get_timezone(
                state.client.get(), tzid, cancellable.get(), onZone, call(calendarId, name));
        }
        return edsFixedOffsetZone(tzid);
    }

    // Stored under the name carried in the call. The announce makes listeners expand the
    // occurrences that need this zone again.
    static void onZone(GObject *source, GAsyncResult *result, gpointer data)
    {
        std::unique_ptr<Call> call(static_cast<Call *>(data));
        GErrorHolder error;
        ICalTimezone *zone = nullptr;
        e_cal_client_get_timezone_finish(E_CAL_CLIENT(source), result, &zone, error.out());
        Private *d = current(*call);
        if (!d || !zone)
            return;
        std::shared_ptr<CalendarState> state = d->calendars.value(call->calendarId);
        if (!state || state->client.get() != E_CAL_CLIENT(source))
            return;
        state->zones.insert(QString::fromUtf8(call->tzid), shareRef(zone));
        d->announce();
    }

    // Run by the retry timer. A calendar still connecting counts as not up, so the timer keeps
    // running until every calendar has a client and, where one is wanted, a view.
    void everythingUp()
    {
        if (!registry) {
            if (!connecting)
                connectRegistry();
            return;
        }
        bool allUp = true;
        for (auto it = calendars.begin(); it != calendars.end(); ++it) {
            CalendarState &state = **it;
            if (!state.client && !state.connecting)
                connectClient(it.key());
            else if (state.client && state.viewWanted && !state.view)
                startView(it.key());
            allUp = allUp && state.client && (!state.viewWanted || state.view);
        }
        if (allUp)
            retry.stop();
    }
};

// `settle` delivers the changed handler; `retry` repeats until everythingUp stops it. Nothing
// connects when GLib is not run by the event loop, or when `connectAtOnce` is off; requestAccess
// then starts the connection.
EdsEventStore::EdsEventStore(Config config, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(std::move(config)))
{
    d->q = this;
    d->defaultZone
        = i_cal_timezone_get_builtin_timezone(d->config.local.timeZoneId().toUtf8().constData());
    d->settle.setSingleShot(true);
    d->settle.setInterval(d->config.settleMilliseconds);
    connect(&d->settle, &QTimer::timeout, this, [this] {
        if (d->changed)
            d->changed();
    });
    d->retry.setInterval(d->config.retryMilliseconds);
    // A calendar that stays away keeps this going for the whole run: on whole seconds it
    // comes in the wake-up of the store's tick instead of one of its own. Qt rounds a very
    // coarse interval to whole seconds, so the tests' short retries stay as they are.
    if (d->config.retryMilliseconds >= 1000)
        d->retry.setTimerType(Qt::VeryCoarseTimer);
    connect(&d->retry, &QTimer::timeout, this, [this] { d->everythingUp(); });
    d->usable = eventLoopRunsGlib();
    if (d->usable && d->config.connectAtOnce)
        d->connectRegistry();
}

// Cancels pending calls first and bumps the generation, so callbacks arriving later find no
// current store. The bus watch and all signal handlers hold raw pointers to `d`, so they are
// removed here.
EdsEventStore::~EdsEventStore()
{
    g_cancellable_cancel(d->cancellable.get());
    d->dropBus();
    ++d->generation;
    if (d->registry)
        g_signal_handlers_disconnect_by_data(d->registry.get(), d.get());
    for (const QString &id : d->calendars.keys())
        d->dropCalendar(id);
}

bool EdsEventStore::accessGranted() const
{
    return d->granted();
}

// Known answers are still given through a zero-delay timer, so `done` never runs inside this call.
// Otherwise the callback waits; a registry is started unless one exists or is being made. With a
// registry but no owner, onAppeared answers.
void EdsEventStore::requestAccess(std::function<void(AccessAnswer)> done)
{
    if (d->granted() || !d->usable) {
        const bool granted = d->granted();
        QTimer::singleShot(
            0, this, [done = std::move(done), granted] { done(AccessAnswer(granted)); });
        return;
    }
    d->waiting.append(std::move(done));
    if (!d->connecting && !d->registry)
        d->connectRegistry();
}

// Empty until access is granted. Calendars are sorted by id for a stable order. The parent
// source's display name names the account, and a calendar is writable only with an open client
// that is not read-only.
QList<StoreCalendar> EdsEventStore::calendars()
{
    QList<StoreCalendar> result;
    if (!d->granted())
        return result;
    QStringList ids = d->calendars.keys();
    ids.sort();
    for (const QString &id : std::as_const(ids)) {
        const CalendarState &state = *d->calendars.value(id);
        ESource *source = state.source.get();
        StoreCalendar calendar;
        calendar.id = id;
        calendar.title = QString::fromUtf8(e_source_get_display_name(source));
        if (const char *parentUid = e_source_get_parent(source)) {
            if (GRef<ESource> parent
                = adoptRef(e_source_registry_ref_source(d->registry.get(), parentUid)))
                calendar.source = QString::fromUtf8(e_source_get_display_name(parent.get()));
        }
        calendar.color = colorOf(e_source_selectable_get_color(static_cast<ESourceSelectable *>(
            e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR))));
        calendar.writable = state.client && !e_client_is_readonly(E_CLIENT(state.client.get()));
        result.append(calendar);
    }
    return result;
}

// Answered from memory. The first request for a calendar only starts its view, so it may return
// nothing; the changed handler fires as events arrive. Unknown ids are skipped, and UIDs are
// sorted for a stable order.
QList<StoreOccurrence> EdsEventStore::occurrences(
    Instant from, Instant to, const QStringList &calendarIds)
{
    QList<StoreOccurrence> result;
    if (!d->granted())
        return result;
    for (const QString &id : calendarIds) {
        const std::shared_ptr<CalendarState> state = d->calendars.value(id);
        if (!state)
            continue;
        if (!state->viewWanted) {
            state->viewWanted = true;
            d->startView(id);
        }
        EdsExpansion expansion(d->config.local);
        expansion.defaultZone = d->defaultZone;
        expansion.ownAddresses = d->ownAddresses;
        expansion.perEvent = d->config.occurrencesPerEvent;
        // Captures the shared state, so the lookup stays valid even if the calendar leaves the
        // hash meanwhile.
        expansion.zone = [this, id, state](const char *tzid) { return d->zone(id, *state, tzid); };
        QStringList uids = state->events.keys();
        uids.sort();
        for (const QString &uid : std::as_const(uids))
            result += expandSeries(state->events.value(uid), id, from, to, expansion);
    }
    return result;
}

// Fails at once when there is no access, no such calendar, no open client, or when the calendar is
// read-only. The new event gets a random UID and a UTC stamp.
Result<void> EdsEventStore::save(const NewStoreEvent &event)
{
    const std::shared_ptr<CalendarState> state = d->calendars.value(event.calendarId);
    if (!d->granted() || !state || !state->client)
        return Failure::service(QStringLiteral("The calendar isn’t open right now."));
    if (e_client_is_readonly(E_CLIENT(state->client.get())))
        return Failure::service(QStringLiteral("The calendar is read-only."));

    GRef<ICalComponent> component = adoptRef(i_cal_component_new_vevent());
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    i_cal_component_set_uid(component.get(), uid.toUtf8().constData());
    ICalTimezone *utc = i_cal_timezone_get_utc_timezone();
    GRef<ICalTime> stamp = adoptRef(i_cal_time_new_current_with_zone(utc));
    i_cal_component_set_dtstamp(component.get(), stamp.get());
    i_cal_component_set_summary(component.get(), textValue(event.title).constData());
    if (!event.location.isEmpty())
        i_cal_component_set_location(component.get(), textValue(event.location).constData());
    // A timed event is stored in UTC at whole seconds, floored: 1700000000.7 gives 1700000000. An
    // all-day event takes the local date of the instant; if the local calendar gives no
    // components, the null date stays as it is.
    auto timeOf = [&](Instant instant) {
        if (!event.allDay)
            return adoptRef(i_cal_time_new_from_timet_with_zone(
                time_t(std::floor(instant.unixSeconds())), 0, utc));
        GRef<ICalTime> date = adoptRef(i_cal_time_new_null_date());
        if (const std::optional<Calendar::Components> c = d->config.local.components(instant))
            i_cal_time_set_date(date.get(), c->year, c->month, c->day);
        return date;
    };
    i_cal_component_set_dtstart(component.get(), timeOf(event.start).get());
    i_cal_component_set_dtend(component.get(), timeOf(event.end).get());

    // The engine saves synchronously; the wait runs the event loop, so a slow service
    // never freezes the window, and it ends at a time limit.
    struct Outcome {
        bool done = false;
        Result<void> created;
        QPointer<QEventLoop> loop;
    };
    // The callback owns its own shared_ptr, so the outcome outlives this call when the answer
    // comes after the time limit. The QPointer keeps a late answer from quitting a loop that is
    // already gone.
    auto outcome = std::make_shared<Outcome>();
    GRef<GCancellable> cancel = adoptRef(g_cancellable_new());
    e_cal_client_create_object(
        state->client.get(), component.get(), E_CAL_OPERATION_FLAG_NONE, cancel.get(),
        [](GObject *source, GAsyncResult *result, gpointer data) {
            std::unique_ptr<std::shared_ptr<Outcome>> held(
                static_cast<std::shared_ptr<Outcome> *>(data));
            Outcome &answer = **held;
            GErrorHolder error;
            gchar *createdUid = nullptr;
            if (!e_cal_client_create_object_finish(
                    E_CAL_CLIENT(source), result, &createdUid, error.out()))
                answer.created
                    = Failure::service(QString::fromUtf8(error.error ? error.error->message : ""));
            g_free(createdUid);
            answer.done = true;
            if (answer.loop)
                answer.loop->quit();
        },
        new std::shared_ptr<Outcome>(outcome));
    // Skips the wait when the answer has already arrived.
    if (!outcome->done) {
        QEventLoop loop;
        outcome->loop = &loop;
        // The timer is parented to the loop and goes with it.
        QTimer::singleShot(d->config.saveTimeoutMilliseconds, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // No answer within `saveTimeoutMilliseconds`: the request is cancelled and the save is
    // reported as failed.
    if (!outcome->done) {
        g_cancellable_cancel(cancel.get());
        return Failure::service(QStringLiteral("The calendar service didn’t answer."));
    }
    if (!outcome->created.ok())
        return outcome->created;
    // Listed at once; the view's own copy replaces this one when it arrives.
    if (d->calendars.value(event.calendarId) == state && state->view)
        Private::keep(*state, component.get());
    return {};
}

void EdsEventStore::setChangedHandler(std::function<void()> handler)
{
    d->changed = std::move(handler);
}

// True only once the calendar's view has reported its first load complete.
bool EdsEventStore::loaded(const QString &calendarId) const
{
    const std::shared_ptr<CalendarState> state = d->calendars.value(calendarId);
    return state && state->client && state->view && state->complete;
}
