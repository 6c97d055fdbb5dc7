// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include "mainwindow/main_view.h"
#include "support/test_store.h"

// The window's view over a test's store, shown and laid out: as wide as the window opens
// unless a test narrows it.
struct ShownMainView {
    explicit ShownMainView(TestStore &store, int width = 1280)
        : view(store, store.services)
    {
        view.resize(width, 860);
        view.show();
        QApplication::processEvents();
    }
    MainView view;
};
