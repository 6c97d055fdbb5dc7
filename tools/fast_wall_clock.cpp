// SPDX-License-Identifier: GPL-3.0-or-later
// A preload for tools/measure_memory.sh: the wall clock (CLOCK_REALTIME, gettimeofday,
// time) runs FAST_WALL_CLOCK times as fast as real time from the moment the program
// starts, while the monotonic clock that Qt's timers use keeps real time. Kelvo's tick
// still comes once a second, but sees a minute go by in each, so visits a minute apart
// come once a second without waiting an hour for fifty of them.
// Built by that script for each run, with the compiler on the path.
#include <dlfcn.h>
#include <sys/time.h>

#include <cstdlib>
#include <ctime>

namespace
{

using ClockGetTime = int (*)(clockid_t, timespec *);

ClockGetTime realClockGetTime()
{
    static const auto real = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
    return real;
}

double factor()
{
    static const double value = [] {
        const char *text = std::getenv("FAST_WALL_CLOCK");
        const double read = text ? std::atof(text) : 0.0;
        return read >= 1.0 ? read : 60.0;
    }();
    return value;
}

long double seconds(const timespec &time)
{
    return static_cast<long double>(time.tv_sec) + static_cast<long double>(time.tv_nsec) / 1e9L;
}

// The real wall-clock time at the first reading: the fast clock starts from it.
long double origin()
{
    static const long double value = [] {
        timespec now {};
        realClockGetTime()(CLOCK_REALTIME, &now);
        return seconds(now);
    }();
    return value;
}

long double fastNow()
{
    const long double start = origin();
    timespec now {};
    realClockGetTime()(CLOCK_REALTIME, &now);
    return start + (seconds(now) - start) * factor();
}

} // namespace

extern "C" int clock_gettime(clockid_t clock, timespec *time)
{
    if (clock != CLOCK_REALTIME && clock != CLOCK_REALTIME_COARSE)
        return realClockGetTime()(clock, time);
    const long double now = fastNow();
    time->tv_sec = static_cast<time_t>(now);
    time->tv_nsec = static_cast<long>((now - static_cast<long double>(time->tv_sec)) * 1e9L);
    return 0;
}

extern "C" int gettimeofday(timeval *time, void *)
{
    const long double now = fastNow();
    time->tv_sec = static_cast<time_t>(now);
    time->tv_usec = static_cast<suseconds_t>((now - static_cast<long double>(time->tv_sec)) * 1e6L);
    return 0;
}

extern "C" time_t time(time_t *out)
{
    const auto now = static_cast<time_t>(fastNow());
    if (out)
        *out = now;
    return now;
}
