// The long run of the outside-writer race (tests/app/outside_writer_race_test.cpp runs it
// for a second or so): another program rewrites the document every 1 to 5 ms while the
// store saves every few, for minutes; what counts is how many of its writes are found
// afterwards in the document or a copy kept beside it. tools/measure_outside_writes.sh
// runs every way of writing.
//
//   outside_writes_bench SECONDS MODE FOLDER
//   MODE: exchange, rename (no exchange), in-place, in-place-rename, in-place-held-up (every
//   fifth write held up 40 ms between emptying the file and writing it); any with
//   "-background": the store saves on its own thread, as it does a large document

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/outside_writer_race.h"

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
    const OutsideWriterRace::Outcome outcome = OutsideWriterRace::run(options);
    std::printf("%-27s writes %6d  saves %6d  lost %4lld  copies kept %lld\n", argv[2],
        outcome.writes, outcome.saves, static_cast<long long>(outcome.lost.size()),
        static_cast<long long>(outcome.copies));
    for (const QString &lost : outcome.lost)
        std::printf("  lost %s\n", qPrintable(lost));
    return outcome.lost.isEmpty() ? 0 : 1;
}
