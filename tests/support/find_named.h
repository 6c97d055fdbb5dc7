#pragma once

#include <QString>
#include <QWidget>

// What a screen reader finds: the widget of type T under `root` whose accessible name is
// `name`, or null. `Among::shown` skips one hidden under `root` (another tab, a closed
// section).
enum class Among { all, shown };

template <class T = QWidget>
T *findNamed(const QWidget *root, const QString &name, Among among = Among::all)
{
    for (T *widget : root->findChildren<T *>())
        if (widget->accessibleName() == name && (among == Among::all || widget->isVisibleTo(root)))
            return widget;
    return nullptr;
}

template <class T = QWidget>
T *findNamed(const QWidget &root, const QString &name, Among among = Among::all)
{
    return findNamed<T>(&root, name, among);
}
