// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_secret_store.h"

#include <QMetaObject>

void FakeSecretStore::load(const Key &key, QObject *context, std::function<void(Loaded)> done)
{
    ++loads;
    // An empty optional is the answer for a key that is not stored. A set fault takes precedence
    // over any stored secret.
    Loaded answer = std::optional<QByteArray>();
    if (fault)
        answer = *fault;
    else if (secrets.contains(key))
        answer = std::optional(secrets.value(key));
    // Queued to `context`, so `done` runs from the event loop after load has returned.
    QMetaObject::invokeMethod(
        context, [done = std::move(done), answer] { done(answer); }, Qt::QueuedConnection);
}

void FakeSecretStore::save(const Key &key, const QByteArray &secret, const QString &,
    QObject *context, std::function<void(Result<void>)> done)
{
    ++saves;
    Result<void> answer;
    // While faulted, the secret is not stored and the fault is the answer.
    if (fault)
        answer = *fault;
    else
        secrets.insert(key, secret);
    QMetaObject::invokeMethod(
        context, [done = std::move(done), answer] { done(answer); }, Qt::QueuedConnection);
}

void FakeSecretStore::remove(const Key &key)
{
    ++removes;
    // A removal while faulted is counted but keeps the secret, and no fault is reported since
    // remove returns nothing.
    if (!fault)
        secrets.remove(key);
}
