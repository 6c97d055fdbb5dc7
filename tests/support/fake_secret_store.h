#pragma once

#include <QByteArray>
#include <QHash>

#include "platform/secret_store.h"

// Secrets kept in memory; `available` false behaves like a missing keyring.
class FakeSecretStore final : public SecretStore
{
public:
    void load(const Key &key, QObject *context,
        std::function<void(std::optional<QByteArray>)> done) override;
    void save(const Key &key, const QByteArray &secret, const QString &label, QObject *context,
        std::function<void(bool)> done) override;
    void remove(const Key &key) override;

    bool available = true;
    QHash<Key, QByteArray> secrets;
    int loads = 0;
    int saves = 0;
    int removes = 0;
};
