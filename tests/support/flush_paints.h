// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

// Delivers the paints already asked for, however slow the machine: the update requests
// are posted events, handled on the event loop's next turns.
inline void flushPaints()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
