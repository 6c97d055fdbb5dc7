#include "platform/keyring/secret_service_store.h"

#include <QMetaObject>
#include <QPointer>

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

// Runs one call to the keyring on GLib's shared session connection, made safe to lose
// first; without a bus nothing is called. libsecret keeps its service object, and with it
// the connection, between calls: letting go of it after each call means a bus that went
// away is not held on to, and the next call finds the bus that is there then.
template <typename Result> Result onSessionBus(Result withoutBus, std::function<Result()> call)
{
    GDBusConnection *bus = glibSessionBus();
    if (!bus)
        return withoutBus;
    Result result = call();
    secret_service_disconnect();
    g_object_unref(bus);
    return result;
}

// Runs `work` on the worker and hands its result to `done` on the caller's thread,
// unless `context` is gone by then. The relay object belongs to the caller's thread and
// is deleted only by its own delivery, so the worker may always post to it.
template <typename Result>
void runThenReply(QThreadPool &worker, QObject *context, std::function<Result()> work,
    std::function<void(Result)> done)
{
    auto *relay = new QObject;
    QPointer<QObject> guard(context);
    worker.start([relay, guard, work = std::move(work), done = std::move(done)]() mutable {
        Result result = work();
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

} // namespace

SecretServiceStore::SecretServiceStore()
{
    m_worker.setMaxThreadCount(1);
}

SecretServiceStore::~SecretServiceStore()
{
    m_worker.waitForDone();
}

void SecretServiceStore::load(
    const Key &key, QObject *context, std::function<void(std::optional<QByteArray>)> done)
{
    const QByteArray service = key.service.toUtf8();
    const QByteArray account = key.account.toUtf8();
    runThenReply<std::optional<QByteArray>>(
        m_worker, context,
        [service, account]() -> std::optional<QByteArray> {
            return onSessionBus<std::optional<QByteArray>>(
                std::nullopt, [&]() -> std::optional<QByteArray> {
                    GError *error = nullptr;
                    SecretValue *value
                        = secret_password_lookup_binary_sync(schema(), nullptr, &error, "service",
                            service.constData(), "account", account.constData(), nullptr);
                    if (error)
                        g_error_free(error);
                    if (!value)
                        return std::nullopt;
                    gsize length = 0;
                    const gchar *bytes = secret_value_get(value, &length);
                    QByteArray secret(bytes, static_cast<qsizetype>(length));
                    secret_value_unref(value);
                    return secret;
                });
        },
        std::move(done));
}

void SecretServiceStore::save(const Key &key, const QByteArray &secret, const QString &label,
    QObject *context, std::function<void(bool)> done)
{
    const QByteArray service = key.service.toUtf8();
    const QByteArray account = key.account.toUtf8();
    const QByteArray name = label.toUtf8();
    runThenReply<bool>(
        m_worker, context,
        [service, account, name, secret]() {
            return onSessionBus<bool>(false, [&] {
                SecretValue *value = secret_value_new(
                    secret.constData(), secret.size(), "application/octet-stream");
                GError *error = nullptr;
                const gboolean stored = secret_password_store_binary_sync(schema(),
                    SECRET_COLLECTION_DEFAULT, name.constData(), value, nullptr, &error, "service",
                    service.constData(), "account", account.constData(), nullptr);
                secret_value_unref(value);
                if (error)
                    g_error_free(error);
                return stored == TRUE;
            });
        },
        std::move(done));
}

void SecretServiceStore::remove(const Key &key)
{
    const QByteArray service = key.service.toUtf8();
    const QByteArray account = key.account.toUtf8();
    m_worker.start([service, account] {
        onSessionBus<bool>(false, [&] {
            GError *error = nullptr;
            const gboolean cleared = secret_password_clear_sync(schema(), nullptr, &error,
                "service", service.constData(), "account", account.constData(), nullptr);
            if (error)
                g_error_free(error);
            return cleared == TRUE;
        });
    });
}
