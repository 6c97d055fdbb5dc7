// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_reduce_motion.h"

void FakeReduceMotion::setReduceMotion(bool reduce)
{
    // Setting the same value emits nothing, so `changed` fires only on a switch.
    if (reduce == m_reduce)
        return;
    m_reduce = reduce;
    emit changed(reduce);
}
