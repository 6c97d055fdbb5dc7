// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "model/result.h"

// The desktop's secret storage (the keyring), one secret per (service, account). Calls
// return at once; each answer comes later on the caller's thread through the event
// loop, never inside the call, and not at all once `context` is gone. Operations run
// in the order they were asked for, so a delete after a save removes what was saved.
class SecretStore
{
public:
    struct Key {
        QString service;
        QString account;
        bool operator==(const Key &) const = default;
    };

    virtual ~SecretStore() = default;

    // The secret, or none when there is none. A keyring that is locked, cannot be reached
    // or refuses fails with the sentence below that says so.
    using Loaded = Result<std::optional<QByteArray>>;
    virtual void load(const Key &key, QObject *context, std::function<void(Loaded)> done) = 0;
    // Creates or replaces the secret. `label` is the item's name in the desktop's keyring
    // manager.
    virtual void save(const Key &key, const QByteArray &secret, const QString &label,
        QObject *context, std::function<void(Result<void>)> done)
        = 0;
    // Deletes the secret; a missing one is no failure, and nothing is reported.
    virtual void remove(const Key &key) = 0;

    // Why the keyring did not answer, each with what it said itself (`said`, may be empty).
    static Failure locked(const QString &said);
    static Failure unreachable(const QString &said);
    static Failure refused(const QString &said);
};

inline size_t qHash(const SecretStore::Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.service, key.account);
}
