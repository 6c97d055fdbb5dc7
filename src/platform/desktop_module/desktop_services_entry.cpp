// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/time/calendar.h"
#include "platform/desktop_services_table.h"
#include "platform/eds/eds_event_store.h"
#include "platform/keyring/secret_service_store.h"

namespace
{

EventStore *makeEventStore(const DesktopCalendarSetup &setup)
{
    // The program hands over the zone it uses, which its own zone table knew; UTC only
    // guards a table that differs from the program's.
    std::optional<Calendar> local = Calendar::forTimeZone(setup.zoneId);
    if (!local)
        local = Calendar::forTimeZone(QStringLiteral("UTC"));
    EdsEventStore::Config config(*local);
    config.connectAtOnce = setup.connectAtOnce;
    return new EdsEventStore(config);
}

SecretStore *makeSecretStore()
{
    return new SecretServiceStore;
}

} // namespace

extern "C" const DesktopServicesTable *kelvo_desktop_services()
{
    static const DesktopServicesTable table {
        DesktopServicesTable::kVersion,
        &makeEventStore,
        &makeSecretStore,
    };
    return &table;
}
