// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThreadPool>

#include "platform/secret_store.h"

// The Secret Service (GNOME Keyring, KWallet) through libsecret. Items carry the
// attributes "service" and "account". The blocking D-Bus calls run one after another on
// a worker thread, so an unlock prompt or a slow daemon never stalls the caller; there
// is no fallback to a file: without a Secret Service a save and a load fail, saying so.
class SecretServiceStore final : public SecretStore
{
public:
    SecretServiceStore();
    ~SecretServiceStore() override;

    void load(const Key &key, QObject *context, std::function<void(Loaded)> done) override;
    void save(const Key &key, const QByteArray &secret, const QString &label, QObject *context,
        std::function<void(Result<void>)> done) override;
    void remove(const Key &key) override;

private:
    QThreadPool m_worker;
};
