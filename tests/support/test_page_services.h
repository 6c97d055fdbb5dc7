// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clock.h"
#include "platform/reduce_motion.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_frame_tickers.h"
#include "support/fake_reduce_motion.h"
#include "ui/window/page_context.h"

// The services a view test's pages get: a clock standing still, frame ticks that come
// only when stepped, motion allowed, a browser that only records, no Do Not Disturb
// bridge and no update component.
struct TestPageServices {
    FakeClock clock;
    FakeFrameTickers frames { clock };
    FakeReduceMotion reduceMotion;
    FakeBrowserOpener browser;
    PageServices services {
        .clock = clock, .reduceMotion = reduceMotion, .browser = browser, .frames = frames
    };
};
