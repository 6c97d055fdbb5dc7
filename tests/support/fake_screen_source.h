// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen_info.h"

// For tests: screens set by hand.
class FakeScreenSource : public ScreenSource
{
    Q_OBJECT
public:
    using ScreenSource::ScreenSource;
    QList<ScreenInfo> screens() const override { return m_screens; }
    void setScreens(QList<ScreenInfo> screens)
    {
        // Every call emits `changed`, even when the list is unchanged.
        m_screens = std::move(screens);
        emit changed();
    }

private:
    QList<ScreenInfo> m_screens;
};
