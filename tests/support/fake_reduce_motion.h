// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/reduce_motion.h"

// For tests and screenshots: holds whatever it is told.
class FakeReduceMotion : public ReduceMotion
{
    Q_OBJECT

public:
    using ReduceMotion::ReduceMotion;
    bool reduceMotion() const override { return m_reduce; }
    void setReduceMotion(bool reduce);

private:
    bool m_reduce = false;
};
