// SPDX-License-Identifier: GPL-3.0-or-later
// The long run of the outside-writer race (tests/app/document/outside_writer_race_test.cpp runs it
// for a second or so): another program rewrites the document every 1 to 5 ms while the
// store saves every few, for minutes; what counts is how many of its writes are found
// afterwards in the document or a copy kept beside it. tools/measure_outside_writes.sh
// runs every way of writing.
//
//   outside_writes_bench SECONDS MODE FOLDER
//   MODE: exchange, rename (no exchange), in-place, in-place-rename, in-place-held-up (every
//   fifth write held up 40 ms between emptying the file and writing it), held-open (the
//   file opened and read, then the writer held up 0.2 to 2 s before it empties and writes
//   it, while the store saves every 25 ms), same-size (only the digits of a member Kelvo
//   does not know changed in place, the file written over from its start and keeping its
//   size; lost: edits the writer found undone), same-size-truncated (the same, the file
//   emptied first); any with
//   "-background": the store saves on its own thread, as it does a large document;
//   "kill-" and one of them: the store killed (SIGKILL) 50 times, each 1 to 8 s in and
//   followed by a start that takes in what it left, while the other program, a process
//   of its own, goes on writing; SECONDS, when not 0, then bounds the run (no kill starts
//   after it).

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "app/document/document_file.h"
#include "app/document/state_file.h"
#include "support/outside_writer_race.h"

namespace
{

constexpr int kKills = 50;

volatile sig_atomic_t g_stopWriting = 0;

// The other program, in a process of its own that outlives every kill of the store: it
// notes each write in `log` once it is done.
[[noreturn]] void writeUntilStopped(const OutsideWriterRace::Options &options, const QString &log)
{
    ::signal(SIGTERM, [](int) { g_stopWriting = 1; });
    const QString file = QDir(options.folder).filePath(QStringLiteral("state.json"));
    QFile noted(log);
    if (!noted.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        ::_exit(2);
    std::mt19937 random(options.seed);
    for (int write = 0; !g_stopWriting; ++write) {
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 4000));
        OutsideWriterRace::writeOutside(file, options.writer, write, options.heldUp, &random);
        noted.write(QByteArray::number(write) + '\n');
    }
    ::_exit(0);
}

// The store killed at a random moment again and again, each time followed by a start
// that takes in what it left, while the other program goes on writing.
int killedRuns(OutsideWriterRace::Options options, const char *mode)
{
    const QString log = QDir(options.folder).filePath(QStringLiteral("completed.log"));
    const QString file = QDir(options.folder).filePath(QStringLiteral("state.json"));
    SavedState start = SavedState::fresh(Instant { 787363200.0 }, zone());
    start.onboardingComplete = true;
    if (!StateFile::write(file, *start.encode()).ok())
        return 2;
    std::fflush(nullptr);
    const pid_t writer = ::fork();
    if (writer < 0)
        return 2;
    if (writer == 0)
        writeUntilStopped(options, log);
    std::mt19937 random(options.seed);
    // SECONDS, when not 0, bounds the run: no kill starts after that.
    const auto until = options.duration.count() > 0
        ? std::chrono::steady_clock::now() + options.duration
        : std::chrono::steady_clock::time_point::max();
    options.goesOn = true;
    options.withoutWriter = true;
    options.duration = std::chrono::hours(1);
    const auto startAgain = [&file] {
        DocumentFile next(file, {});
        (void)next.load(nullptr, Instant { 787363200.0 });
    };
    int kills = 0;
    for (; kills < kKills && (kills == 0 || std::chrono::steady_clock::now() < until); ++kills) {
        ++options.seed;
        std::fflush(nullptr);
        const pid_t store = ::fork();
        if (store < 0)
            return 2;
        if (store == 0) {
            OutsideWriterRace::run(options);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 + random() % 7000));
        ::kill(store, SIGKILL);
        ::waitpid(store, nullptr, 0);
        startAgain();
    }
    ::kill(writer, SIGTERM);
    ::waitpid(writer, nullptr, 0);
    startAgain();
    // Only where the user's data is: the document and the copies kept aside. A temporary
    // file left by a kill holds nothing the next start takes in, so it does not count.
    QSet<QString> found;
    const QRegularExpression markers(QStringLiteral("outside-write-[0-9]{6}"));
    const QDir folder(options.folder);
    const QStringList kept
        = folder.entryList({ QStringLiteral("state.json.outside-*") }, QDir::Files);
    for (const QString &name : kept + QStringList { QStringLiteral("state.json") }) {
        const QString text = QString::fromUtf8(OutsideWriterRace::bytesOf(folder.filePath(name)));
        for (const QRegularExpressionMatch &match : markers.globalMatch(text))
            found.insert(match.captured());
    }
    QStringList lost;
    int writes = 0;
    for (const QByteArray &line : OutsideWriterRace::bytesOf(log).split('\n')) {
        if (line.isEmpty())
            continue;
        ++writes;
        if (!found.contains(OutsideWriterRace::marker(line.toInt())))
            lost.append(OutsideWriterRace::marker(line.toInt()));
    }
    const auto left = [&folder](const QStringList &patterns) {
        return static_cast<long long>(
            folder.entryList(patterns, QDir::Files | QDir::Hidden).size());
    };
    std::printf("%-27s writes %6d  kills %d  lost %4lld  copies kept %lld  temporaries left %lld  "
                "hidden left %lld\n",
        mode, writes, kills, static_cast<long long>(lost.size()),
        static_cast<long long>(kept.size()), left({ QStringLiteral(".state.json.saving-*") }),
        left({ QStringLiteral(".state.json.displaced-*"), QStringLiteral(".state.json.taken-in-*"),
            QStringLiteral(".state.json.written-*") }));
    for (const QString &marker : lost)
        std::printf("  lost %s\n", qPrintable(marker));
    return lost.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SECONDS MODE FOLDER\n", argv[0]);
        return 2;
    }
    OutsideWriterRace::Options options;
    options.duration = std::chrono::seconds(std::atoi(argv[1]));
    QString modeName = QString::fromLocal8Bit(argv[2]);
    const bool killed = modeName.startsWith(QStringLiteral("kill-"));
    if (killed)
        modeName.remove(0, 5);
    options.inBackground = modeName.endsWith(QStringLiteral("-background"));
    modeName.chop(options.inBackground ? int(std::strlen("-background")) : 0);
    const QByteArray modeBytes = modeName.toLocal8Bit();
    const char *mode = modeBytes.constData();
    options.writer = std::strncmp(mode, "in-place", 8) == 0 ? OutsideWriterRace::Writer::inPlace
                                                            : OutsideWriterRace::Writer::rename;
    if (std::strncmp(mode, "same-size", 9) == 0) {
        options.writer = std::strcmp(mode, "same-size-truncated") == 0
            ? OutsideWriterRace::Writer::sameSizeTruncated
            : OutsideWriterRace::Writer::sameSize;
    }
    if (std::strcmp(mode, "held-open") == 0) {
        options.writer = OutsideWriterRace::Writer::heldOpen;
        options.heldUp = std::chrono::milliseconds(2000);
        options.saveEvery = std::chrono::milliseconds(25);
    }
    options.withoutExchange
        = std::strcmp(mode, "rename") == 0 || std::strcmp(mode, "in-place-rename") == 0;
    if (std::strcmp(mode, "in-place-held-up") == 0)
        options.heldUp = std::chrono::milliseconds(40);
    options.folder = QString::fromLocal8Bit(argv[3]);
    options.seed = unsigned(QDateTime::currentMSecsSinceEpoch());
    if (!QDir(options.folder).isEmpty()) {
        std::fprintf(stderr, "%s: the folder must be empty\n", argv[3]);
        return 2;
    }
    if (killed)
        return killedRuns(options, argv[2]);
    const OutsideWriterRace::Outcome outcome = OutsideWriterRace::run(options);
    if (OutsideWriterRace::editsDigits(options.writer)) {
        std::printf("%-27s edits %6d  saves %6d  lost %4d  copies kept %lld\n", argv[2],
            outcome.writes, outcome.saves, outcome.lostEdits,
            static_cast<long long>(outcome.copies));
        return outcome.lostEdits == 0 ? 0 : 1;
    }
    std::printf("%-27s writes %6d  saves %6d  lost %4lld  copies kept %lld\n", argv[2],
        outcome.writes, outcome.saves, static_cast<long long>(outcome.lost.size()),
        static_cast<long long>(outcome.copies));
    for (const QString &lost : outcome.lost)
        std::printf("  lost %s\n", qPrintable(lost));
    return outcome.lost.isEmpty() ? 0 : 1;
}
