// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the screenshot programs share: the window drawn as the app draws it (`RootView`),
// its page's scroll area, and the size given on the command line.
#include <QApplication>
#include <QPixmap>
#include <QScrollArea>
#include <QSize>
#include <QString>
#include <QStringList>

#include "mainwindow/sidebar.h"

namespace Shots
{

inline void settle()
{
    for (int i = 0; i < 8; ++i)
        QApplication::processEvents();
}

inline bool save(const QPixmap &pixmap, const QString &path)
{
    const bool ok = pixmap.save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// The window's size: "WIDTHxHEIGHT" after the output folder (the screen's size), else
// 1280 × 860.
inline QSize windowSize(int argc, char **argv)
{
    if (argc > 2) {
        const QStringList parts = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x'));
        if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0)
            return QSize(parts[0].toInt(), parts[1].toInt());
    }
    return QSize(1280, 860);
}

// The scroll area the window shows its page in.
inline QScrollArea *pageArea(QWidget &window)
{
    for (QScrollArea *area : window.findChildren<QScrollArea *>())
        if (area->isVisible() && area->widget() && !qobject_cast<Sidebar *>(area->widget()))
            return area;
    return nullptr;
}

} // namespace Shots
