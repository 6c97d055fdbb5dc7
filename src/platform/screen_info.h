// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QRectF>

#include <optional>

// One screen as the panel placement sees it, in global coordinates (origin top left,
// y downwards). Linux screens report no camera housing: `safeTop` 0 and no side areas.
struct ScreenInfo {
    QRectF frame;
    QRectF available; // the part panels and docks leave free; empty: the whole frame
    double safeTop = 0; // height of the band beside a camera housing
    std::optional<QRectF> auxiliaryTopLeft; // menu-bar area left of the housing
    std::optional<QRectF> auxiliaryTopRight; // menu-bar area right of the housing
    bool primary = false;
};

// The screens, in the platform's order, and a signal when they change.
class ScreenSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QList<ScreenInfo> screens() const = 0;

signals:
    void changed(); // added, removed, rearranged or resized
};
