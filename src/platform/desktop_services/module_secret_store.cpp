// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_services/module_secret_store.h"

#include <QMetaObject>

#include "platform/desktop_services/desktop_services.h"

namespace
{

// The answer comes later, as the keyring's would, and not at all once `context` is gone.
template <typename Answer>
void answerLater(QObject *context, std::function<void(Answer)> done, const Failure &failure)
{
    // The call is queued on `context`, so `done` runs later from that object's event loop, and Qt
    // drops it if `context` is destroyed first. `unreachable(reason)` becomes the answer type,
    // `Loaded` for a load and `Result<void>` for a save.
    QMetaObject::invokeMethod(
        context,
        [done = std::move(done), failure] { done(SecretStore::unreachable(failure.reason)); },
        Qt::QueuedConnection);
}

} // namespace

ModuleSecretStore::ModuleSecretStore(std::shared_ptr<DesktopServices> services)
    : m_services(std::move(services))
{
}

ModuleSecretStore::~ModuleSecretStore() = default;

// The keyring is made on the first call that needs it. A failure is not stored here, but `table()`
// keeps it, so every call gets the same reason.
Result<SecretStore *> ModuleSecretStore::keyring()
{
    if (m_keyring)
        return m_keyring.get();
    const Result<const DesktopServicesTable *> table = m_services->table();
    if (!table.ok())
        return table.failure();
    // The factory's new object is owned here and deleted through the SecretStore interface when
    // this store is destroyed.
    m_keyring.reset((*table)->makeSecretStore());
    return m_keyring.get();
}

void ModuleSecretStore::load(const Key &key, QObject *context, std::function<void(Loaded)> done)
{
    const Result<SecretStore *> store = keyring();
    // Once the keyring exists, the call goes to it with the caller's own `context` and `done`, so
    // the caller gets the keyring's real answer.
    if (store.ok())
        (*store)->load(key, context, std::move(done));
    else
        answerLater(context, std::move(done), store.failure());
}

void ModuleSecretStore::save(const Key &key, const QByteArray &secret, const QString &label,
    QObject *context, std::function<void(Result<void>)> done)
{
    const Result<SecretStore *> store = keyring();
    if (store.ok())
        (*store)->save(key, secret, label, context, std::move(done));
    else
        answerLater(context, std::move(done), store.failure());
}

// Without the module the deletion silently does nothing, because no caller waits for its answer.
void ModuleSecretStore::remove(const Key &key)
{
    // Nobody waits for a deletion's answer: without the module there is none to give.
    if (const Result<SecretStore *> store = keyring(); store.ok())
        (*store)->remove(key);
}
