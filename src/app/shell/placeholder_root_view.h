#pragma once

#include <QWidget>

class Store;

// Stands in for the main window's pages until they are built: the app's name and its
// status line on the canvas colour.
class PlaceholderRootView : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderRootView(Store &store, QWidget *parent = nullptr);
};
