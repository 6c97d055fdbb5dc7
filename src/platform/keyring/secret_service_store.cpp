// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyring/secret_service_store.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>

#include "model/diagnostics.h"
#include "model/outside_text.h"
#include "platform/gbus/glib_session_bus.h"

// GLib's headers use "signals" as a field name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace
{

const SecretSchema *schema()
{
    static const SecretSchema kSchema = {
        "org.kelvo.Secret",
        SECRET_SCHEMA_NONE,
        {
            { "service", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &kSchema;
}

// The keyring's first failure of a run is a warning, the next ones decisions: a keyring
// that is missing or locked fails every call alike.
std::atomic<bool> toldFailure = false;

Failure reported(Failure failure)
{
    if (!toldFailure.exchange(true))
        qCWarning(lcPlatform).noquote() << "keyring:" << OutsideText::logged(failure.reason);
    else
        qCDebug(lcPlatform).noquote() << "keyring:" << OutsideText::logged(failure.reason);
    return failure;
}

// Runs one call to the keyring on GLib's shared session connection, made safe to lose
// first; without a bus nothing is called. libsecret keeps its service object, and with it
// the connection, between calls: letting go of it after each call means a bus that went
// away is not held on to, and the next call finds the bus that is there then.
template <typename Answer> Answer onSessionBus(std::function<Answer()> call)
{
    GDBusConnection *bus = glibSessionBus();
    if (!bus)
        return reported(SecretStore::unreachable(QStringLiteral("There is no session bus.")));
    Answer result = call();
    secret_service_disconnect();
    g_object_unref(bus);
    return result;
}

// Runs `work` on the worker and hands its result to `done` on the caller's thread,
// unless `context` is gone by then. The relay object belongs to the caller's thread and
// is deleted only by its own delivery, so the worker may always post to it.
template <typename Answer>
void runThenReply(QThreadPool &worker, QObject *context, std::function<Answer()> work,
    std::function<void(Answer)> done)
{
    auto *relay = new QObject;
    QPointer<QObject> guard(context);
    worker.start([relay, guard, work = std::move(work), done = std::move(done)]() mutable {
        Answer result = work();
        QMetaObject::invokeMethod(
            relay,
            [relay, guard, done = std::move(done), result = std::move(result)] {
                if (guard)
                    done(result);
                relay->deleteLater();
            },
            Qt::QueuedConnection);
    });
}

// The keyring's error as one of the three failures, its own message kept; freed here.
Failure failureOf(GError *error)
{
    const QString said = QString::fromUtf8(error->message);
    const bool locked = error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED;
    const bool denied = error->domain == G_DBUS_ERROR
        && (error->code == G_DBUS_ERROR_ACCESS_DENIED || error->code == G_DBUS_ERROR_AUTH_FAILED);
    const bool unreachable = !denied
        && (error->domain == G_DBUS_ERROR
            || (error->domain == G_IO_ERROR && error->code != G_IO_ERROR_CANCELLED));
    g_error_free(error);
    if (locked)
        return reported(SecretStore::locked(said));
    if (unreachable)
        return reported(SecretStore::unreachable(said));
    return reported(SecretStore::refused(said));
}

// Whether the keyring holds an item for the attributes, locked or not: a lookup that found
// nothing to read while one is there met a keyring that stayed locked (an unlock prompt
// dismissed or impossible).
bool lockedItemThere(const QByteArray &service, const QByteArray &account)
{
    GError *error = nullptr;
    GList *items = secret_password_search_sync(schema(), SECRET_SEARCH_ALL, nullptr, &error,
        "service", service.constData(), "account", account.constData(), nullptr);
    // A search that fails says nothing more than the lookup did: no item, as that said.
    if (error)
        g_error_free(error);
    const bool found = items != nullptr;
    g_list_free_full(items, g_object_unref);
    return found;
}

} // namespace

SecretServiceStore::SecretServiceStore()
{
    m_worker.setMaxThreadCount(1);
}

SecretServiceStore::~SecretServiceStore()
{
    m_worker.waitForDone();
}

void SecretServiceStore::load(const Key &key, QObject *context, std::function<void(Loaded)> done)
{
    const QByteArray service = key.service.toUtf8();
    const QByteArray account = key.account.toUtf8();
    runThenReply<Loaded>(
        m_worker, context,
        [service, account]() -> Loaded {
            return onSessionBus<Loaded>([&]() -> Loaded {
                GError *error = nullptr;
                SecretValue *value = secret_password_lookup_binary_sync(schema(), nullptr, &error,
                    "service", service.constData(), "account", account.constData(), nullptr);
                if (error)
                    return failureOf(error);
                if (!value) {
                    if (lockedItemThere(service, account))
                        return SecretStore::locked({});
                    return std::optional<QByteArray>();
                }
                gsize length = 0;
                const gchar *bytes = secret_value_get(value, &length);
                QByteArray secret(bytes, static_cast<qsizetype>(length));
                secret_value_unref(value);
                return std::optional(secret);
            });
        },
        std::move(done));
}

void SecretServiceStore::save(const Key &key, const QByteArray &secret, const QString &label,
    QObject *context, std::function<void(Result<void>)> done)
{
    const QByteArray service = key.service.toUtf8();
    const QByteArray account = key.account.toUtf8();
    const QByteArray name = label.toUtf8();
    runThenReply<Result<void>>(
        m_worker, context,
        [service, account, name, secret]() {
            return onSessionBus<Result<void>>([&]() -> Result<void> {
                SecretValue *value = secret_value_new(
                    secret.constData(), secret.size(), "application/octet-stream");
                GError *error = nullptr;
                const gboolean stored = secret_password_store_binary_sync(schema(),
                    SECRET_COLLECTION_DEFAULT, name.constData(), value, nullptr, &error, "service",
                    service.constData(), "account", account.constData(), nullptr);
                secret_value_unref(value);
                if (error)
                    return failureOf(error);
                if (stored != TRUE)
                    return SecretStore::refused({});
                return {};
            });
        },
        std::move(done));
}

void SecretServiceStore::remove(const Key &key)
{
    const QByteArray service = key.service.toUtf8();
    const QByteArray account = key.account.toUtf8();
    m_worker.start([service, account] {
        // Nobody waits for the answer: a sign-out goes on whatever the keyring says, and an
        // item it could not delete is replaced by the next sign-in's save.
        (void)onSessionBus<Result<void>>([&]() -> Result<void> {
            GError *error = nullptr;
            secret_password_clear_sync(schema(), nullptr, &error, "service", service.constData(),
                "account", account.constData(), nullptr);
            if (error)
                return failureOf(error);
            return {};
        });
    });
}
