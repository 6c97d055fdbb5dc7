// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/compositing.h"

// For tests and screenshots: holds whatever it is told.
class FakeCompositing : public Compositing
{
    Q_OBJECT

public:
    explicit FakeCompositing(bool active = true, QObject *parent = nullptr)
        : Compositing(parent)
        , m_active(active)
    {
    }
    bool active() const override { return m_active; }
    void setActive(bool active)
    {
        if (active == m_active)
            return;
        m_active = active;
        emit changed(active);
    }

private:
    bool m_active;
};
