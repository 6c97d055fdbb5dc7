// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_services/calendar_service_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "model/diagnostics.h"

namespace
{
const QString kRegistryName = QStringLiteral("org.gnome.evolution.dataserver.Sources5");
// Each bus call below blocks for up to 1000 ms, so a silent bus can hold the caller for about two
// seconds.
constexpr int kWaitMilliseconds = 1000;

// The bus's own answer to `method`, or none.
QVariant askBus(const QDBusConnection &bus, const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kWaitMilliseconds);
    // An error reply, a timeout or a reply without arguments gives an empty QVariant. The callers
    // read that as false or as an empty list, so the service then counts as unavailable.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}
} // namespace

bool desktopCalendarServiceAvailable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcPlatform, "the desktop calendar service is out of reach: no session bus");
        return false;
    }
    // A running registry answers here. Only when it has no owner is the bus asked whether it can
    // start one.
    if (askBus(bus, QStringLiteral("NameHasOwner"), { kRegistryName }).toBool())
        return true;
    const bool startable = askBus(bus, QStringLiteral("ListActivatableNames"), {})
                               .toStringList()
                               .contains(kRegistryName);
    if (!startable)
        qCInfo(
            lcPlatform, "the desktop calendar service is not installed: the bus cannot start it");
    return startable;
}
