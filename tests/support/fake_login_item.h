// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/login_item.h"

class FakeLoginItem final : public LoginItem
{
public:
    bool enabled() const override { return m_enabled; }
    Result<void> setEnabled(bool on) override
    {
        ++requests;
        if (!answer.ok())
            return answer;
        m_enabled = on && !waitsForApproval;
        return {};
    }

    void setReportedEnabled(bool on) { m_enabled = on; }
    // What the next requests get; a failure changes nothing.
    Result<void> answer;
    // The desktop accepted the item but will not open it yet.
    bool waitsForApproval = false;
    int requests = 0;

private:
    bool m_enabled = false;
};
