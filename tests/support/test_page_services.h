#pragma once

#include "platform/clock.h"
#include "platform/reduce_motion.h"
#include "support/fake_clock.h"
#include "support/fake_reduce_motion.h"
#include "ui/page_context.h"

// The services a view test's pages get: a clock standing still, motion allowed, no Do
// Not Disturb bridge and no update component.
struct TestPageServices {
    FakeClock clock;
    FakeReduceMotion reduceMotion;
    PageServices services { clock, reduceMotion };
};
