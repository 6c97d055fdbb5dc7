// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the state-document seed corpus: real documents as the application saves them.
// Run by tools/fuzz.sh --seeds; the output is committed.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

#include "model/document/saved_state.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

namespace
{

// Returns false when encoding fails, the file cannot be opened or fewer bytes are written than
// encoded; encoding comes first, so a document that fails to encode never opens or creates its
// file.
bool save(const QString &folder, const QString &name, const SavedState &state)
{
    QFile file(folder + QLatin1Char('/') + name);
    const Result<QByteArray> bytes = state.encode();
    return bytes.ok() && file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size();
}

} // namespace

// Exits with 2 on a wrong argument count, 1 if any seed could not be written and 0 once all five
// are saved.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The result of mkpath is not checked here; a folder that could not be made shows up as the
    // first save failing to open its file.
    QDir().mkpath(folder);
    const Calendar calendar = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    // A fixed instant and zone instead of the current time, so each run with the same code writes
    // the same seed bytes.
    const Instant now { 757382400.0 };

    const SavedState fresh = SavedState::fresh(now, calendar);

    // Copies the fresh document, leaves these two optional fields without a value and drops the
    // last reminder, so this seed differs from fresh in exactly those places.
    SavedState migrated = fresh;
    migrated.defaultReminderVersion.reset();
    migrated.onboardingComplete.reset();
    migrated.reminders.removeLast();

    // Gives the optional fields and record lists a value each, with every end time placed after
    // its start, so their encodings appear in the corpus.
    SavedState everyField = fresh;
    everyField.onboardingComplete = true;
    everyField.focusEnd = Instant { now.seconds + 600 };
    everyField.focusStarted = now;
    everyField.pauseUntil = Instant { now.seconds + 3600 };
    everyField.presenting = true;
    everyField.sleepStarted = Instant { now.seconds - 60 };
    Moment moment;
    moment.title = QStringLiteral("Water");
    // Mixes another script and an emoji into the text so the seeds carry characters beyond ASCII.
    moment.message = QStringLiteral("A sip of water — ഒരു ഗ്ലാസ് വെള്ളം 💧");
    moment.date = now;
    moment.outcome = Outcome::acknowledged();
    moment.outcomeDate = Instant { now.seconds + 5 };
    moment.superpowerID = QStringLiteral("break");
    moment.reactionID = QStringLiteral("water");
    moment.soundID = QStringLiteral("Glass");
    everyField.moments = { moment };
    everyField.activityHistory = QList<Moment> { moment };
    everyField.snoozes = { Snooze { .moment = moment, .due = Instant { now.seconds + 600 } } };
    DailyPriority priority;
    priority.title = QStringLiteral("Write the report");
    priority.detail = QStringLiteral("Section two");
    priority.day = now;
    priority.completedAt = now;
    priority.plannedTime = now;
    everyField.dailyPriorities = QList<DailyPriority> { priority };
    everyField.journalEntries = QList<JournalEntry> { JournalEntry {
        .day = now, .text = QStringLiteral("A calm day.\nLine two.") } };
    everyField.wellbeingCheckIns = QList<WellbeingCheckIn> { WellbeingCheckIn {
        .date = now, .kind = WellbeingKind::water } };
    everyField.sleepIntervals = QList<IdleBreak> { IdleBreak {
        .started = Instant { now.seconds - 30000 }, .ended = Instant { now.seconds - 3000 } } };
    everyField.idleBreaks = QList<IdleBreak> { IdleBreak { .started = Instant { now.seconds - 900 },
        .ended = Instant { now.seconds - 300 },
        .reviewed = true } };
    SuperpowerState powers;
    powers.settings.insert(QStringLiteral("meal"), SuperpowerSetting {});
    powers.mealDays.insert(QStringLiteral("meal"), QStringLiteral("2025-3-7"));
    powers.batteryWarned = true;
    everyField.superpowers = powers;

    SavedState idle = fresh;
    idle.onboardingComplete = true;
    QList<IdleBreak> breaks;
    // Break i runs from 1000·(i+1) to 1000·(i+1)−400 seconds before now: i=0 spans now−1000 to
    // now−600, i=1 spans now−2000 to now−1600, so the 500 breaks never overlap.
    for (int i = 0; i < 500; ++i)
        breaks.append(IdleBreak { .started = Instant { now.seconds - 1000.0 * (i + 1) },
            .ended = Instant { now.seconds - 1000.0 * (i + 1) + 400 } });
    idle.idleBreaks = breaks;
    idle.sleepIntervals = breaks.mid(0, 10);

    // What a newer version or another tool wrote, and records this one cannot read.
    SavedState kept = everyField;
    // Raw JSON text is attached to the document, a reminder and a visit, and unread records are
    // added, so seeds hold content the model carries without reading it.
    kept.extras = JsonExtras({ { "futureFeature", R"({"on":[1,2.50,"\u00e9"]})", "reminders" },
        { "tail", "null", {} } });
    kept.reminders[0].extras = JsonExtras({ { "colour", R"("red")", "title" } });
    // The history is copied out, changed and assigned back; changing first() relies on everyField
    // having set exactly one visit.
    QList<Moment> keptVisits = kept.activityHistory->toList();
    keptVisits.first().extras = JsonExtras({ { "mood", R"("calm")", {} } });
    kept.activityHistory = keptVisits;
    kept.unread.add(QLatin1String("reminders"), R"({"id":"water-1","title":null})", {});
    kept.unread.add(QLatin1String("activityHistory"), R"({"emotion":"grumpy"})", {});
    kept.unread.add(QLatin1String("preferences"), R"({"name":"Ann","emotion":"grumpy"})", {});

    // The && chain stops at the first failed save, so the files after it are not written.
    const bool ok = save(folder, QStringLiteral("fresh.json"), fresh)
        && save(folder, QStringLiteral("kept.json"), kept)
        && save(folder, QStringLiteral("migrated.json"), migrated)
        && save(folder, QStringLiteral("every_field.json"), everyField)
        && save(folder, QStringLiteral("idle_breaks.json"), idle);
    return ok ? 0 : 1;
}
