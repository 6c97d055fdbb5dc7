// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>

#include <optional>

#include "platform/secret_store.h"

// Secrets kept in memory; while `fault` is set every call fails with it, as a keyring that
// is locked, away or refusing does.
class FakeSecretStore final : public SecretStore
{
public:
    void load(const Key &key, QObject *context, std::function<void(Loaded)> done) override;
    void save(const Key &key, const QByteArray &secret, const QString &label, QObject *context,
        std::function<void(Result<void>)> done) override;
    void remove(const Key &key) override;

    std::optional<Failure> fault;
    QHash<Key, QByteArray> secrets;
    int loads = 0;
    int saves = 0;
    int removes = 0;
};
