// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/secret_store.h"

namespace
{

// Puts what the keyring said after the sentence, in curly quotes, or leaves the sentence alone
// when `said` is empty. Every failure built here is of the service kind.
Failure withSaid(QString sentence, const QString &said)
{
    if (!said.isEmpty())
        sentence += QStringLiteral(" The keyring said: “%1”.").arg(said);
    return Failure::service(std::move(sentence));
}

} // namespace

// The three differ only in their sentence; an empty `said` is handled in withSaid alone.
Failure SecretStore::locked(const QString &said)
{
    return withSaid(QStringLiteral("Your keyring is locked: unlock it, then try again."), said);
}

Failure SecretStore::unreachable(const QString &said)
{
    return withSaid(QStringLiteral("Kelvo couldn’t reach your keyring: check that a Secret "
                                   "Service (such as GNOME Keyring or KWallet) is running."),
        said);
}

Failure SecretStore::refused(const QString &said)
{
    return withSaid(QStringLiteral("Your keyring refused the request."), said);
}
