// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/glib_event_loop.h"

#include <QAbstractEventDispatcher>

bool eventLoopRunsGlib()
{
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // The match is by class name; there is no dispatcher before this thread's event loop exists.
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}
