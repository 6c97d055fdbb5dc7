// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/setting.h"

// Every setting Kelvo keeps in its user defaults (its settings file), each named once: key, type,
// what it reads while the file holds none, what a value of another type reads.
namespace Settings
{

using namespace Qt::Literals::StringLiterals;

// The calendar heads-up: connected, the calendars chosen (none written yet: every one, once
// there are calendars), meetings announced, and the occurrences announced (their id and
// when, in Unix seconds).
inline const Setting<bool> calendarConnected { "calendar.connected"_L1, false, false };
inline const Setting<QStringList> calendarSelected { "calendar.selected"_L1, {}, {} };
inline const Setting<bool> calendarReminders { "calendar.reminders"_L1, true, true };
inline const Setting<NumbersByName> calendarDelivered { "calendar.delivered"_L1, {}, {} };
// The titles of the chosen calendars as last listed, by store ("desktop" or "folder"), a
// slash and the calendar's id: a start names one no longer listed.
inline const Setting<TextsByName> calendarTitles { "calendar.titles"_L1, {}, {} };
// The calendar store: "desktop", "folder", else chosen by what the computer has.
inline const Setting<QString> calendarStore { "calendar.store"_L1, {}, {} };
// The calendar folder (empty: ~/.calendars) and the user's own addresses in its invitations.
inline const Setting<QString> calendarRoot { "calendar.root"_L1, {}, {} };
inline const Setting<QStringList> calendarAddresses { "calendar.addresses"_L1, {}, {} };
// The Google calendars chosen; none written yet: every one.
inline const Setting<QStringList> googleSelected { "google.calendar.selected"_L1, {}, {} };

// The character chosen; none written yet: the bundled one.
inline const Setting<QString> selectedCharacter { "selectedCharacter"_L1, {}, {} };

// Focus: whether Kelvo turned the system's Focus on, and the shortcuts runner in place of
// the bundled one (only an absolute path to an executable file is taken).
inline const Setting<bool> managedFocus { "kelvoManagedFocus"_L1, false, false };
inline const Setting<QString> focusShortcutsTool { "focusShortcutsTool"_L1, {}, {} };

// The window's frame (QWidget::saveGeometry) and the decorations the window manager gave it.
inline const Setting<QByteArray> windowFrame { "KelvoDuskDashboard"_L1, {}, {} };
inline const Setting<QString> windowDecorations { "KelvoDuskDashboard.decorations"_L1, {}, {} };

} // namespace Settings
