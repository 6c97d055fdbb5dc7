// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a state document for measuring: the built-in reminders plus generated ones, a
// history of visits spread over the past weeks, nothing due for a day (or one reminder
// due at launch, so that a visit shows at once, or a given number of seconds after it). Run
// by hand, or by tools/measure_cost.sh and tools/check_session_bus.sh.
// Usage: kelvo_generate_document OUT [--reminders N] [--visits N] [--due-now | --due-in S]
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "model/document/saved_state.h"
#include "model/time/calendar.h"
#include "platform/clock.h"
#include "platform/durable_file.h"

namespace
{

constexpr double kDay = 86400.0;

void addReminders(SavedState &state, int count, Instant now)
{
    for (int i = static_cast<int>(state.reminders.size()); i < count; ++i) {
        Reminder reminder;
        reminder.title = QStringLiteral("Reminder %1").arg(i + 1);
        reminder.message = QStringLiteral("Time for a short break, number %1.").arg(i + 1);
        reminder.minutes = 30 + i % 180;
        reminder.emotion = i % 2 ? Emotion::caring : Emotion::scolding;
        reminder.enabled = i % 7 != 0;
        reminder.nextFire = now + kDay + i;
        state.reminders.append(reminder);
    }
}

void addVisits(SavedState &state, int count, Instant now)
{
    // One visit every few minutes of the waking day, over as many days as that needs.
    const double span = std::max(1.0, count / 60.0) * kDay;
    QList<Moment> history;
    history.reserve(count);
    for (int i = 0; i < count; ++i) {
        Moment visit;
        visit.title = QStringLiteral("Drink some water");
        visit.message = QStringLiteral("A glass of water keeps the afternoon light.");
        visit.date = now - span * (i + 1) / count;
        visit.emotion = i % 3 ? Emotion::caring : Emotion::curious;
        visit.outcome = i % 4 ? Outcome::acknowledged() : Outcome::delivered();
        if (i % 4)
            visit.outcomeDate = visit.date + 20.0;
        visit.reminderKind = std::array { KelvoMessage::water, KelvoMessage::stretch,
            KelvoMessage::eyes, KelvoMessage::focus }[i % 4];
        visit.messageKey = visit.reminderKind;
        history.append(visit);
    }
    state.moments = history.mid(0, 100);
    state.activityHistory = history;
}

constexpr const char *kUsage = "Usage: kelvo_generate_document OUT [--reminders N] [--visits N] "
                               "[--due-now | --due-in S]\n";

// Refuses what it does not know rather than take it for the output's name: a mistyped
// option must not leave a document named after it.
int refuse(const QString &why)
{
    std::fprintf(stderr, "%s\n%s", qPrintable(why), kUsage);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    std::optional<QString> out;
    int reminders = 0, visits = 0;
    std::optional<int> dueIn;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            std::printf("%s", kUsage);
            return 0;
        }
        if (!option.startsWith(QLatin1Char('-'))) {
            if (out)
                return refuse(QStringLiteral("Only one output file: %1").arg(option));
            out = option;
            continue;
        }
        if (option == QLatin1String("--due-now")) {
            dueIn = 0;
            continue;
        }
        int *target = option == QLatin1String("--reminders") ? &reminders
            : option == QLatin1String("--visits")            ? &visits
                                                             : nullptr;
        if (!target && option != QLatin1String("--due-in"))
            return refuse(QStringLiteral("Unknown option %1").arg(option));
        bool ok = false;
        const int value = args.isEmpty() ? -1 : args.takeFirst().toInt(&ok);
        if (!ok || value < 0)
            return refuse(QStringLiteral("%1 needs a number").arg(option));
        if (target)
            *target = value;
        else
            dueIn = value;
    }
    if (!out)
        return refuse(QStringLiteral("No output file given"));

    const Instant now = SystemClock().now();
    SavedState state = SavedState::fresh(now, Calendar::current());
    state.onboardingComplete = true;
    for (Reminder &reminder : state.reminders)
        reminder.nextFire = now + kDay;
    addReminders(state, reminders, now);
    addVisits(state, visits, now);
    if (dueIn && !state.reminders.isEmpty()) {
        state.preferences.quietEnabled = false; // the visit shows whatever the hour
        state.reminders[0].enabled = true;
        state.reminders[0].nextFire = now + *dueIn;
    }

    const Result<QByteArray> bytes = state.encode();
    if (!bytes.ok()) {
        std::fprintf(stderr, "Encoding failed: %s\n", qPrintable(bytes.failure().reason));
        return 1;
    }
    if (const Result<void> written = DurableFile::write(*out, *bytes, {}); !written.ok()) {
        std::fprintf(stderr, "Writing %s failed: %s\n", qPrintable(*out),
            qPrintable(written.failure().reason));
        return 1;
    }
    std::printf("%s: %lld reminders, %lld visits, %lld bytes\n", qPrintable(*out),
        static_cast<long long>(state.reminders.size()), static_cast<long long>(visits),
        static_cast<long long>(bytes->size()));
    return 0;
}
