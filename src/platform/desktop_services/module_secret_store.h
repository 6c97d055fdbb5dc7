// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/secret_store.h"

class DesktopServices;

// The keyring, made through the desktop services module on the first call, so a run
// that never asks for a secret (nobody signed in to Google) loads none of it. Without
// the module every call answers that the keyring cannot be reached, saying why.
class ModuleSecretStore final : public SecretStore
{
public:
    explicit ModuleSecretStore(std::shared_ptr<DesktopServices> services);
    ~ModuleSecretStore() override;

    void load(const Key &key, QObject *context, std::function<void(Loaded)> done) override;
    void save(const Key &key, const QByteArray &secret, const QString &label, QObject *context,
        std::function<void(Result<void>)> done) override;
    void remove(const Key &key) override;

private:
    Result<SecretStore *> keyring();

    std::shared_ptr<DesktopServices> m_services;
    std::unique_ptr<SecretStore> m_keyring;
};
