// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

#include <functional>
#include <utility>

#include "app/store/store.h"
#include "model/document/saved_state.h"

// Sets a test's or a tool's scene: changes the store's document as no page may, then
// publishes and saves it as an action would.
// Until the save on the store's own thread (a large document's) is over and taken in.
inline void waitForSaves(Store &store)
{
    while (store.saving())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

inline void editDocument(Store &store, const std::function<void(SavedState &)> &edit)
{
    SavedState data = store.data();
    edit(data);
    store.setData(std::move(data));
    store.save();
    waitForSaves(store);
}
