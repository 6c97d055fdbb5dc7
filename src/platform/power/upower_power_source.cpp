// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/power/upower_power_source.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariantMap>

#include <cmath>

#include "model/saturating.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// UPower's enumerations (UpDeviceKind, UpDeviceState).
constexpr uint kKindBattery = 2;
constexpr uint kStateDischarging = 2;

// Energies come in watt-hours; the rule works on whole numbers, so they are taken in
// microwatt-hours like the kernel's.
std::optional<qint64> microUnits(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // 1.5 Wh becomes 1500000 after rounding. A value that isn't a number, NaN or an infinity gives
    // none.
    return Saturating::toInt64(std::round(number * 1e6));
}

QDBusMessage call(const QDBusConnection &bus, const QString &path, const QString &interface,
    const QString &method, const QVariantList &arguments = {})
{
    // Each call blocks for up to kTimeoutMs; an error or a timeout comes back as a reply the
    // caller finds invalid.
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(UPowerPowerSource::kService), path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, UPowerPowerSource::kTimeoutMs);
}

} // namespace

UPowerPowerSource::UPowerPowerSource(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

std::optional<QList<PowerSupply>> UPowerPowerSource::supplies() const
{
    if (!m_bus.isConnected())
        return std::nullopt;
    const QDBusReply<QList<QDBusObjectPath>> devices = call(
        m_bus, u"/org/freedesktop/UPower"_s, u"org.freedesktop.UPower"_s, u"EnumerateDevices"_s);
    // No device list means the service can't be asked. That gives none rather than an empty list,
    // so SystemPowerSource falls back to the kernel folders.
    if (!devices.isValid())
        return std::nullopt;

    QList<PowerSupply> result;
    for (const QDBusObjectPath &device : devices.value()) {
        const QDBusReply<QVariantMap> properties
            = call(m_bus, device.path(), u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s,
                { u"org.freedesktop.UPower.Device"_s });
        // A device whose properties can't be read is left out; the rest of the list still counts.
        if (!properties.isValid())
            continue;
        const QVariantMap p = properties.value();
        PowerSupply supply;
        // Both must hold: the kind must be a battery and it must power the computer. A battery
        // that doesn't supply the system is listed but not counted.
        supply.computerBattery
            = p.value(u"Type"_s).toUInt() == kKindBattery && p.value(u"PowerSupply"_s).toBool();
        supply.current = microUnits(p.value(u"Energy"_s));
        supply.maximum = microUnits(p.value(u"EnergyFull"_s));
        // Any other state, such as charging or full, counts as not discharging.
        supply.discharging = p.value(u"State"_s).toUInt() == kStateDischarging;
        result.append(supply);
    }
    return result;
}

bool UPowerPowerSource::available() const
{
    // Costs a full enumeration plus one call per device.
    return supplies().has_value();
}

std::optional<PowerReading> UPowerPowerSource::battery()
{
    // A service that can't be asked gives an empty list, and so no reading.
    return PowerSupplies::reading(supplies().value_or(QList<PowerSupply> {}));
}
