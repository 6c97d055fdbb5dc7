// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_services/desktop_services.h"

#include "model/diagnostics.h"
#include "model/outside_text.h"

namespace
{

// Wraps `why` (a loader error or a version mismatch) in a sentence that can be shown to the user.
Failure unusable(const QString &why)
{
    return Failure::service(
        QStringLiteral("Kelvo’s part for desktop calendars and the keyring can’t be used (%1). "
                       "Reinstalling Kelvo brings it back.")
            .arg(why));
}

} // namespace

DesktopServices::DesktopServices(QString modulePath)
    : m_modulePath(std::move(modulePath))
{
}

Result<const DesktopServicesTable *> DesktopServices::table()
{
    // Both a loaded table and a failure are kept, so a failed load is never retried during the
    // run. The library is constructed only once.
    if (m_table)
        return *m_table;
    // Never unloaded, not even by Qt's clean-up at exit: the stores it made, and GLib's
    // threads, live until the process ends.
    m_library.emplace(m_modulePath);
    // Set before `resolve`, which is what loads the library.
    m_library->setLoadHints(QLibrary::PreventUnloadHint);
    auto *entry
        = reinterpret_cast<DesktopServicesEntry *>(m_library->resolve(kDesktopServicesEntry));
    // The entry is called only when the symbol was found. The table it returns is accepted only if
    // its version equals kVersion and both factories are set.
    const DesktopServicesTable *found = entry ? entry() : nullptr;
    // The symbol was not found, whether the file is missing, cannot load or lacks the entry.
    // QLibrary's own error text becomes the reason.
    if (!entry)
        m_table = unusable(m_library->errorString());
    else if (!found || found->version != DesktopServicesTable::kVersion || !found->makeEventStore
        || !found->makeSecretStore)
        m_table = unusable(
            QStringLiteral("%1 was built for another version of Kelvo").arg(m_library->fileName()));
    else
        m_table = found;
    // Once: the answer is kept for the run.
    if (!m_table->ok())
        qCWarning(lcPlatform).noquote() << "the desktop calendar service and the keyring are off:"
                                        << OutsideText::logged(m_table->failure().reason);
    else
        qCDebug(lcPlatform).noquote()
            << "desktop services module loaded:" << OutsideText::logged(m_library->fileName());
    return *m_table;
}
