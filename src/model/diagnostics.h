// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// Kelvo's logging categories, one per library of concern. Each logs warnings by default
// and its decisions (debug) only when asked, e.g.
// QT_LOGGING_RULES="kelvo.document.debug=true" or "kelvo.*.debug=true".
// Text from outside goes through OutsideText::logged() first.
Q_DECLARE_LOGGING_CATEGORY(lcDocument) // "kelvo.document": the state file, merges, copies
Q_DECLARE_LOGGING_CATEGORY(lcStore) // "kelvo.store": the store's loads and saves
Q_DECLARE_LOGGING_CATEGORY(lcCalendarReader) // "kelvo.calendar.reader": calendar files read
Q_DECLARE_LOGGING_CATEGORY(lcCalendarEngine) // "kelvo.calendar.engine": events and heads-ups
Q_DECLARE_LOGGING_CATEGORY(lcPlatform) // "kelvo.platform": desktop services
Q_DECLARE_LOGGING_CATEGORY(lcGoogle) // "kelvo.google": the Google sign-in and calendar
