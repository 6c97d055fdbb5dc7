// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QLabel>
#include <QString>
#include <QWidget>

// What a screen reader finds: the widget of type T under `root` whose accessible name is
// `name`, or null. The name is the one a screen reader reads, so a button or a label
// without a name of its own is found by its visible text (a field by its label's).
// `Among::shown` skips one hidden under `root` (another tab, a closed section).
enum class Among { all, shown };

inline QString spokenName(QWidget *widget)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    const QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(widget);
    return reader ? reader->text(QAccessible::Name) : QString();
}

template <class T = QWidget>
T *findNamed(const QWidget *root, const QString &name, Among among = Among::all)
{
    for (T *widget : root->findChildren<T *>())
        if ((among == Among::all || widget->isVisibleTo(root)) && spokenName(widget) == name)
            return widget;
    return nullptr;
}

template <class T = QWidget>
T *findNamed(const QWidget &root, const QString &name, Among among = Among::all)
{
    return findNamed<T>(&root, name, among);
}

// Whether `text` is a line of text shown under `root`, as a reader finds it.
inline bool showsLine(const QWidget &root, const QString &text)
{
    return findNamed<QLabel>(root, text, Among::shown) != nullptr;
}
