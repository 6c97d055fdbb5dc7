// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include "app/crash_document.h"
#include "app/store/store.h"
#include "support/fake_clock.h"
#include "support/test_calendars.h"

// The child of the crash-safety test: saves a large document again and again until it
// is killed, reporting each save's beginning and end on standard output.
// Usage: kelvo_store_crash_child <document path>
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <document path>\n", argv[0]);
        return 2;
    }
    // A stopped clock: the run saves by round, not by time.
    Store::Services services(std::make_shared<FakeClock>(Instant { 800000000.0 }),
        fixedZone(zone(QStringLiteral("UTC"))));
    services.startTimer = false;
    Store store(std::move(services), QString::fromLocal8Bit(argv[1]));
    if (!store.data().activityHistory
        || store.data().activityHistory->size() != CrashDocument::kHistory)
        store.setData(CrashDocument::largeDocument());
    for (qint64 round = 1;; ++round) {
        std::printf("begin %lld\n", static_cast<long long>(round));
        std::fflush(stdout);
        store.startFocus(round);
        std::printf("saved %lld\n", static_cast<long long>(round));
        std::fflush(stdout);
    }
}
