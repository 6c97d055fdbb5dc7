#include "support/fake_secret_store.h"

#include <QMetaObject>

void FakeSecretStore::load(
    const Key &key, QObject *context, std::function<void(std::optional<QByteArray>)> done)
{
    ++loads;
    std::optional<QByteArray> secret;
    if (available && secrets.contains(key))
        secret = secrets.value(key);
    QMetaObject::invokeMethod(
        context, [done = std::move(done), secret] { done(secret); }, Qt::QueuedConnection);
}

void FakeSecretStore::save(const Key &key, const QByteArray &secret, const QString &,
    QObject *context, std::function<void(bool)> done)
{
    ++saves;
    if (available)
        secrets.insert(key, secret);
    QMetaObject::invokeMethod(
        context, [done = std::move(done), ok = available] { done(ok); }, Qt::QueuedConnection);
}

void FakeSecretStore::remove(const Key &key)
{
    ++removes;
    if (available)
        secrets.remove(key);
}
