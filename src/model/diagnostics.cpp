// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/diagnostics.h"

// With QtWarningMsg as the default, each category passes warnings and worse until logging rules
// enable its debug or info messages.
Q_LOGGING_CATEGORY(lcDocument, "kelvo.document", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStore, "kelvo.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCalendarReader, "kelvo.calendar.reader", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCalendarEngine, "kelvo.calendar.engine", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPlatform, "kelvo.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcGoogle, "kelvo.google", QtWarningMsg)
