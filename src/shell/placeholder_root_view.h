// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class Store;

// A light stand-in for the main window's pages where the shell runs without them (its
// own tests): the app's name and its status line on the canvas colour.
class PlaceholderRootView : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderRootView(Store &store, QWidget *parent = nullptr);
};
