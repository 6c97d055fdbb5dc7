// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Whether a compositing manager draws the desktop. Without one, translucent windows show
// black where they should be clear, so shaped windows cut themselves out instead.
// Reading it never blocks.
class Compositing : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~Compositing() override = default;

    virtual bool active() const = 0;

signals:
    void changed(bool active);
};
