// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/reminders/moment.h"

// Visits shown at the notch as they would come, without being one.
class VisitPreview
{
public:
    virtual ~VisitPreview() = default;

    // Shows `visit` as a preview with its sound, even with sounds off; records,
    // reschedules and saves nothing.
    virtual void previewVisit(const Moment &visit) = 0;
};
