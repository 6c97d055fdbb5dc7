// SPDX-License-Identifier: GPL-3.0-or-later
// Types a burst of characters into the Settings page's name field over a large
// document (1,000 reminders and 50,000 visits, about 12 MB) and prints how long each
// keystroke took, the whole-document save included. Run by hand:
// tools/measure_settings_typing.sh [keystrokes]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/store/store.h"
#include "platform/clock.h"
#include "platform/login_item.h"
#include "settings/settings_page.h"
#include "support/fake_clock.h"
#include "support/fake_login_item.h"
#include "support/find_named.h"
#include "support/test_calendars.h"
#include "ui/theme/theme.h"
#include "ui/window/view_state.h"

namespace
{

// A fresh document with onboarding done, 1,000 reminders, and 50,000 visits one minute apart going
// back from now (about 34.7 days). Only the 100 newest visits become moments.
SavedState largeDocument(Instant now, const Calendar &calendar)
{
    SavedState state = SavedState::fresh(now, calendar);
    state.onboardingComplete = true;
    for (int i = 0; i < 1000; ++i) {
        Reminder reminder;
        reminder.title = QStringLiteral("Reminder %1").arg(i);
        reminder.message = QStringLiteral("Stand up and take a little walk.");
        reminder.minutes = 30 + i;
        // 1e7 seconds (about 116 days) ahead, a second apart, so the clock, which never moves
        // here, reaches none of them.
        reminder.nextFire = now + 1e7 + i;
        state.reminders.append(reminder);
    }
    QList<Moment> history;
    for (int i = 0; i < 50000; ++i) {
        Moment moment;
        moment.title = QStringLiteral("Visit %1").arg(i);
        moment.message = QStringLiteral("A few sips now. Your next idea can wait a moment.");
        moment.date = now - i * 60.0;
        moment.emotion = Emotion::caring;
        // Odd visits are acknowledged and get an outcome time 5 seconds later. Even visits are
        // delivered with no outcome time.
        moment.outcome = i % 2 ? QStringLiteral("Acknowledged") : QStringLiteral("Delivered");
        if (i % 2)
            moment.outcomeDate = now - i * 60.0 + 5;
        moment.messageKey = KelvoMessage::water;
        moment.reactionID = QStringLiteral("water");
        history.append(moment);
    }
    state.moments = history.mid(0, 100);
    // The moments are copied out before the history is moved away.
    state.activityHistory = std::move(history);
    return state;
}

// Takes the list by value, sorts it and picks index floor(share × n), clamped to n − 1. With 40
// values, 0.5 picks index 20, 0.9 picks 36, and 1.0 picks 40, clamped to 39, the maximum.
double percentile(QList<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min<qsizetype>(values.size() - 1, qsizetype(share * values.size()))];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme::install(app);
    // The keystroke count comes from the first argument. A value that is not a number, or one
    // below 1, gives 1; with no argument the count is 40.
    const int keystrokes = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 40;

    QTemporaryDir dir;
    auto clock = std::make_shared<FakeClock>(Instant { 787000000 });
    Store::Services services(
        clock, fixedZone(*Calendar::forTimeZone(QStringLiteral("Europe/Berlin"))));
    // The store's timer stays off, so only the keystrokes drive it.
    services.startTimer = false;
    Store store(services, QDir(dir.path()).filePath(QStringLiteral("Quorvel/state.json")));
    // The document is saved once up front, so the file already holds the whole large document
    // before typing starts.
    store.setData(largeDocument(clock->now(), store.calendar()));
    store.save();
    ViewState ui;
    FakeLoginItem login;
    SettingsPage::Services pageServices;
    pageServices.login = &login;
    SettingsPage page(store, store, ui, pageServices);
    // Each change refreshes the page, so a keystroke's timing includes the redraw as well as the
    // save.
    QObject::connect(&store, &StoreView::changed, &page, &SettingsPage::refresh);
    page.resize(900, 1400);
    page.show();
    QApplication::processEvents();

    QLineEdit *field = findNamed<QLineEdit>(page, QStringLiteral("What should I call you?"));
    if (!field) {
        std::fprintf(stderr, "settings_typing: no field named Name\n");
        return 1;
    }
    field->setFocus();
    // End puts the cursor after the existing name, so each letter is appended.
    QTest::keyClick(field, Qt::Key_End);
    QList<double> milliseconds;
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < keystrokes; ++i) {
        QElapsedTimer one;
        one.start();
        QTest::keyClick(field, char('a' + i % 26));
        // Pending events run inside the timed span, so queued work is counted against the
        // keystroke that caused it.
        QApplication::processEvents();
        milliseconds.append(one.nsecsElapsed() / 1e6);
    }
    const double total = burst.nsecsElapsed() / 1e6;
    // The completeness check assumes the fresh name has six characters, and passes only if the
    // stored name grew by exactly one character per keystroke.
    std::printf("document %.1f MB, %d keystrokes in %.0f ms: median %.1f ms, p90 %.1f ms, "
                "max %.1f ms per keystroke; saved name %s\n",
        QFileInfo(store.file()).size() / 1e6, keystrokes, total, percentile(milliseconds, 0.5),
        percentile(milliseconds, 0.9), percentile(milliseconds, 1.0),
        store.data().preferences.name.size() == 6 + keystrokes ? "complete" : "INCOMPLETE");
    // The exit code is 1 if the store reports an error, for example a failed save, even though the
    // timings were already printed.
    return store.error() ? 1 : 0;
}
