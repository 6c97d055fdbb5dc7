// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Whether the user asked the desktop to reduce motion. Motion is allowed until the
// desktop says otherwise; reading it never blocks.
class ReduceMotion : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ReduceMotion() override = default;

    virtual bool reduceMotion() const = 0;

signals:
    void changed(bool reduceMotion);
};
