// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/screen_info.h"

// Backed by the application's screens.
class QtScreenSource : public ScreenSource
{
    Q_OBJECT
public:
    explicit QtScreenSource(QObject *parent = nullptr);
    QList<ScreenInfo> screens() const override;

private:
    void watch(class QScreen *screen);
};
