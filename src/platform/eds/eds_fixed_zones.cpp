// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/eds/eds_fixed_zones.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/offset_zone_name.h"

namespace
{
struct FixedZones {
    std::mutex guard;
    std::map<int, ICalTimezone *> byOffset; // minutes east of UTC
    std::map<const void *, int> offsets; // by libical's own zone, whichever wrapper holds it
    std::vector<ICalComponent *> definitions; // each zone's; the zone uses it, never freed
};

FixedZones &fixedZones()
{
    // Never destroyed: an expansion may still hold a zone while the program exits.
    static auto &zones = *new FixedZones;
    return zones;
}

const void *nativeOf(ICalTimezone *zone)
{
    return i_cal_object_get_native(I_CAL_OBJECT(zone));
}
} // namespace

ICalTimezone *edsFixedOffsetZone(const char *name)
{
    const std::optional<int> offset = offsetOfZoneName(QByteArray(name).trimmed());
    if (!offset)
        return nullptr;
    FixedZones &fixed = fixedZones();
    const std::lock_guard lock(fixed.guard);
    if (const auto found = fixed.byOffset.find(*offset); found != fixed.byOffset.end())
        return found->second;
    ICalComponent *component = i_cal_component_new_from_string(offsetZoneText(*offset).constData());
    if (!component)
        return nullptr;
    fixed.definitions.push_back(component);
    ICalTimezone *zone = i_cal_timezone_new();
    if (!i_cal_timezone_set_component(zone, component)) {
        g_object_unref(zone);
        return nullptr;
    }
    fixed.byOffset.emplace(*offset, zone);
    fixed.offsets.emplace(nativeOf(zone), *offset);
    return zone;
}

std::optional<int> edsFixedOffsetOf(ICalTimezone *zone)
{
    if (!zone)
        return std::nullopt;
    FixedZones &fixed = fixedZones();
    const std::lock_guard lock(fixed.guard);
    if (const auto found = fixed.offsets.find(nativeOf(zone)); found != fixed.offsets.end())
        return found->second;
    return std::nullopt;
}
