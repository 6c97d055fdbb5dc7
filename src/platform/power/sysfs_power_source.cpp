// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/power/sysfs_power_source.h"

#include <QDir>
#include <QFile>

namespace
{

// Attribute files are a few bytes; anything longer is not a value we understand.
constexpr qint64 kMaximumAttributeSize = 64;

// Reads at most kMaximumAttributeSize bytes and trims whitespace, including the kernel's trailing
// newline. A longer file is cut off, not refused. A file that is missing or can't be opened gives
// none.
std::optional<QByteArray> attribute(const QDir &supply, const char *name)
{
    QFile file(supply.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(kMaximumAttributeSize).trimmed();
}

// Also none when the text isn't an integer, as with an empty file.
std::optional<qint64> number(const QDir &supply, const char *name)
{
    const std::optional<QByteArray> text = attribute(supply, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

SysfsPowerSource::SysfsPowerSource(QString root)
    : m_root(std::move(root))
{
}

QList<PowerSupply> SysfsPowerSource::supplies() const
{
    QList<PowerSupply> result;
    const QDir root(m_root);
    // Only subfolders, sorted by name. Links to folders are included, since NoSymLinks isn't
    // given.
    const QStringList names = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QDir supply(root.filePath(name));
        PowerSupply entry;
        // A supply without a scope is the system's own; "Device" is a peripheral's battery.
        entry.computerBattery = attribute(supply, "type") == QByteArray("Battery")
            && attribute(supply, "scope").value_or(QByteArray("System")) != QByteArray("Device");
        entry.current = number(supply, "energy_now");
        entry.maximum = number(supply, "energy_full");
        // When either energy value is missing or unreadable, both values come from the charge pair
        // instead, so current and maximum never mix units.
        if (!entry.current || !entry.maximum) {
            entry.current = number(supply, "charge_now");
            entry.maximum = number(supply, "charge_full");
        }
        // Any other status, or none at all, counts as not discharging.
        entry.discharging = attribute(supply, "status") == QByteArray("Discharging");
        result.append(entry);
    }
    return result;
}

// Every call reads all the folders again; the first computer battery with a usable ratio gives the
// reading.
std::optional<PowerReading> SysfsPowerSource::battery()
{
    return PowerSupplies::reading(supplies());
}
