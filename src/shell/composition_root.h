// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

#include "shell/calendar_services.h"

class Calendar;
class Clock;
class DesktopServices;
class EventStore;
class QuitSignals;
class SingleInstance;
class UserDefaults;

// The composition root (with `AppDelegate::Environment::system()`): the one place that
// builds the Linux implementations, the run's clock and its user defaults, and passes
// them down. `main` takes what it needs before the application exists from here.
namespace CompositionRoot
{

// The one-instance lock and activation socket of this user.
std::unique_ptr<SingleInstance> singleInstance();
// SIGTERM, SIGINT and SIGHUP as a signal of the event loop.
std::unique_ptr<QuitSignals> quitSignals();
// The state document: "Quorvel/state.json" in the user's data folder.
QString documentPath();

// The desktop services module (the calendar service and the keyring) where this
// program's install or build folder has it; loaded only once one of them is used.
std::shared_ptr<DesktopServices> desktopServices();

// The calendar store `defaults` pick: the desktop's calendar service (through `desktop`),
// or the folder named there ("calendar.root", default ~/.calendars). The folder is
// listed, and the session bus asked, only when the choice depends on them.
std::unique_ptr<EventStore> calendarStore(const UserDefaults &defaults,
    std::shared_ptr<Clock> clock, const Calendar &local, std::shared_ptr<DesktopServices> desktop);
// The calendar store of one kind: the desktop's calendar service, or the folder.
std::unique_ptr<EventStore> calendarStore(CalendarServices::StoreKind kind,
    const UserDefaults &defaults, std::shared_ptr<Clock> clock, const Calendar &local,
    std::shared_ptr<DesktopServices> desktop);

} // namespace CompositionRoot
