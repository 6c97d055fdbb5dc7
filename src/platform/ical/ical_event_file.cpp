// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/ical_event_file.h"

#include <QList>

#include <libical/ical.h>

#include <utility>

#include "platform/ical/ical_bytes.h"
#include "platform/ical/ical_event_file_impl.h"
#include "platform/ical/ical_event_index.h"
#include "platform/ical/ical_event_reading.h"
#include "platform/ical/ical_rules.h"
#include "platform/ical/ical_zone_cost.h"

using namespace Ical;

std::optional<IcalEventFile> IcalEventFile::parse(
    const QByteArray &bytes, const IcalReadContext &context, SkippedFile::Reason *why)
{
    // Runs once per process, before the first parse, so that libical's errors are not treated as
    // fatal while reading any file.
    static const bool quiet = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)quiet;
    auto fail = [why](SkippedFile::Reason reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // The byte checks come first, cheapest first, so libical never reads blank, binary or deeply
    // nested input.
    if (bytes.trimmed().isEmpty())
        return fail(SkippedFile::Reason::empty);
    if (!isText(bytes))
        return fail(SkippedFile::Reason::binary);
    if (nestedTooDeeply(bytes))
        return fail(SkippedFile::Reason::tooDeeplyNested);
    // Impl owns the parsed tree in root and the events that point into it, so the two live and die
    // together.
    auto impl = std::make_shared<Impl>(context.local);
    // libical reads up to a terminating NUL, which bytes viewed from elsewhere lack: a
    // terminated copy keeps it inside them.
    const QByteArray terminated = asUtf8(bytes);
    // From here root frees the whole tree through ComponentDeleter on every return, each fail
    // below included.
    impl->root.reset(icalparser_parse_string(terminated.constData()));
    icalerror_clear_errno();
    if (!impl->root)
        return fail(SkippedFile::Reason::malformed);
    icalcomponent *root = impl->root.get();
    // Several objects one after another (libical's own stream files, some exports) come
    // back wrapped in one XROOT.
    QList<icalcomponent *> calendars;
    // The calendar is null for a VEVENT standing at the top level, with no VCALENDAR around it.
    QList<std::pair<icalcomponent *, icalcomponent *>> components; // calendar, event
    auto collect = [&](icalcomponent *object) {
        if (icalcomponent_isa(object) == ICAL_VEVENT_COMPONENT) {
            components.append(std::pair<icalcomponent *, icalcomponent *>(nullptr, object));
        } else if (icalcomponent_isa(object) == ICAL_VCALENDAR_COMPONENT) {
            calendars.append(object);
            for (icalcomponent *c
                 = icalcomponent_get_first_component(object, ICAL_VEVENT_COMPONENT);
                 c; c = icalcomponent_get_next_component(object, ICAL_VEVENT_COMPONENT))
                components.append(std::pair(object, c));
        }
    };
    // Only VCALENDAR and VEVENT are collected; any other kind, at the top or inside XROOT, yields
    // nothing.
    if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT))
            collect(c);
    } else {
        collect(root);
    }
    if (!zonesAffordable(calendars))
        return fail(SkippedFile::Reason::tooComplex);
    bool droppedForZone = false;
    for (const auto &[calendar, component] : std::as_const(components)) {
        // A component readEvent cannot read is passed over; the rest of the file still counts.
        if (std::optional<Event> event = readEvent(calendar, component, context)) {
            // Read as local time, it would be hours off with nothing to say so. An override
            // in such a zone costs only itself: its series keeps the instance as planned.
            if (event->unknownZone && event->recurrenceId) {
                droppedForZone = true;
                continue;
            }
            // A master or lone event in an unknown zone refuses the whole file.
            if (event->unknownZone)
                return fail(SkippedFile::Reason::unknownTimeZone);
            for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY);
                 p; p = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
                // One rule without a bound, in any event, refuses the whole file.
                if (!stepBounded(icalproperty_get_rrule(p)))
                    return fail(SkippedFile::Reason::tooComplex);
            }
            impl->events.append(std::move(*event));
        }
    }
    // These steps compare events with one another, so they run only once every event has been
    // read.
    assignCopies(impl->events);
    keepLatestEdits(impl->events);
    dropStaleOverrides(impl->events, *impl);
    // One per-file allowance for COUNT searches, handed to each recurring master in turn;
    // overrides are not walked.
    int countSteps = kCountStepsPerFile;
    for (Event &event : impl->events) {
        if (!event.recurrenceId && event.recurs) {
            findCountEnds(event, impl->local, countSteps);
            findSubDailyCountEnds(event, *impl, countSteps);
        }
    }
    // When overrides in unknown zones were all the file had, the cause given is the zone, not
    // malformed input.
    if (impl->events.isEmpty() && droppedForZone)
        return fail(SkippedFile::Reason::unknownTimeZone);
    // Example: one VCALENDAR holding only a VTODO leaves components empty and calendars at one, so
    // noEvents; a top-level VTODO, or VEVENTs none of which read, gives malformed.
    if (impl->events.isEmpty())
        return fail(components.isEmpty() && !calendars.isEmpty() ? SkippedFile::Reason::noEvents
                                                                 : SkippedFile::Reason::malformed);
    IcalEventFile file;
    file.m_impl = std::move(impl);
    return file;
}
