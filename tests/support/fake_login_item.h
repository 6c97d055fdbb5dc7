#pragma once

#include "platform/login_item.h"

class FakeLoginItem final : public LoginItem
{
public:
    bool enabled() const override { return m_enabled; }
    std::optional<QString> setEnabled(bool on) override
    {
        ++requests;
        if (failure)
            return failure;
        m_enabled = on && !waitsForApproval;
        return std::nullopt;
    }

    void setReportedEnabled(bool on) { m_enabled = on; }
    std::optional<QString> failure;
    // The desktop accepted the item but will not open it yet.
    bool waitsForApproval = false;
    int requests = 0;

private:
    bool m_enabled = false;
};
