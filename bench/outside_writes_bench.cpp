// The long run of the outside-writer race (tests/app/outside_writer_race_test.cpp runs it
// for a second or so): another program rewrites the document every 1 to 5 ms while the
// store saves every few, for minutes; what counts is how many of its writes are found
// afterwards in the document or a copy kept beside it. tools/measure_outside_writes.sh
// runs every way of writing.
//
//   outside_writes_bench SECONDS MODE FOLDER
//   MODE: exchange, rename (no exchange), in-place, in-place-rename, in-place-held-up (every
//   fifth write held up 40 ms between emptying the file and writing it); any with
//   "-background": the store saves on its own thread, as it does a large document;
//   "kill-" and one of them: 50 runs, each killed (SIGKILL) 1 to 8 s in and followed by
//   a start that takes in what it left; SECONDS is then unused. Counted are the writes
//   done before each kill.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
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
#include "support/outside_writer_race.h"

namespace
{

constexpr int kKills = 50;

// Each run killed at a random moment, and the next start taking in what it left.
int killedRuns(OutsideWriterRace::Options options, const char *mode)
{
    const QString log = QDir(options.folder).filePath(QStringLiteral("completed.log"));
    const QString file = QDir(options.folder).filePath(QStringLiteral("state.json"));
    std::mt19937 random(options.seed);
    options.goesOn = true;
    options.completedLog = log;
    options.duration = std::chrono::hours(1);
    int killsWithLoss = 0;
    QSet<QString> done;
    QStringList lost;
    for (int kill = 0; kill < kKills; ++kill) {
        options.firstWrite = 0;
        for (const QByteArray &line : OutsideWriterRace::bytesOf(log).split('\n')) {
            if (!line.isEmpty())
                options.firstWrite = std::max(options.firstWrite, line.toInt() + 1);
        }
        ++options.seed;
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0)
            return 2;
        if (child == 0) {
            OutsideWriterRace::run(options);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 + random() % 7000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        {
            // The next start.
            DocumentFile next(file, {});
            (void)next.load(nullptr, Instant { 787363200.0 });
        }
        const QSet<QString> found = OutsideWriterRace::markersIn(options.folder);
        const qsizetype before = lost.size();
        for (const QByteArray &line : OutsideWriterRace::bytesOf(log).split('\n')) {
            if (line.isEmpty())
                continue;
            const QString marker = OutsideWriterRace::marker(line.toInt());
            if (done.contains(marker))
                continue;
            done.insert(marker);
            if (!found.contains(marker))
                lost.append(marker);
        }
        killsWithLoss += lost.size() > before ? 1 : 0;
    }
    // Kept to the end: a copy trimmed later would lose what only it held.
    const QSet<QString> found = OutsideWriterRace::markersIn(options.folder);
    for (const QString &marker : done) {
        if (!found.contains(marker) && !lost.contains(marker))
            lost.append(marker);
    }
    std::printf("%-27s writes %6lld  kills %d  lost %4lld (in %d kills)\n", mode,
        static_cast<long long>(done.size()), kKills, static_cast<long long>(lost.size()),
        killsWithLoss);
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
    std::printf("%-27s writes %6d  saves %6d  lost %4lld  copies kept %lld\n", argv[2],
        outcome.writes, outcome.saves, static_cast<long long>(outcome.lost.size()),
        static_cast<long long>(outcome.copies));
    for (const QString &lost : outcome.lost)
        std::printf("  lost %s\n", qPrintable(lost));
    return outcome.lost.isEmpty() ? 0 : 1;
}
