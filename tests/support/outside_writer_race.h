// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "app/document/state_file.h"
#include "app/store/store.h"
#include "support/fake_clock.h"
#include "support/fake_zone_source.h"
#include "support/test_calendars.h"

// Another program rewriting the state document as fast as a sync tool or a script might
// (every 1 to 5 ms it reads the file, adds a reminder named for this write and writes it
// back) while the store saves a change every few milliseconds; afterwards every write is
// looked for in the document and in every copy kept beside it.
namespace OutsideWriterRace
{

enum class Writer {
    rename, // a new file written beside it and renamed over it
    inPlace, // the file itself emptied and written again
    // The file opened and read without emptying it, then the writer held up (a random
    // 0.2 s to `heldUp`) before it empties and writes it: Kelvo saves many times meanwhile.
    heldOpen,
    // Only the digits of a member Kelvo does not know changed, the file keeping its size:
    // written over from its start without emptying it, or emptied first.
    sameSize,
    sameSizeTruncated,
};

// The member the same-size writers change: twelve digits, so every edit keeps the size.
inline constexpr char kEditedMember[] = "outsideEdit";
inline constexpr qint64 kFirstEdit = 100000000000;

// Whether the writer changes the digits of that member rather than adding reminders.
inline bool editsDigits(Writer writer)
{
    return writer == Writer::sameSize || writer == Writer::sameSizeTruncated;
}

struct Options {
    QString folder; // on the file system to try
    Writer writer = Writer::rename;
    bool withoutExchange = false; // the store saves as where two files cannot be exchanged
    // In place: every fifth write is held up this long between emptying the file and
    // writing it, as a busy machine holds up a writer for a while.
    std::chrono::milliseconds heldUp { 0 };
    // The store saves on its own thread, as it does a large document, the loop making
    // changes meanwhile.
    bool inBackground = false;
    // The store saves this often; none: every 0.5 to 3.5 ms.
    std::optional<std::chrono::milliseconds> saveEvery;
    // Both sides go on for this long at least, and until the other program wrote this
    // often and the store saved a fifth as often.
    std::chrono::milliseconds duration { 1000 };
    int writes = 0;
    unsigned seed = 1;
    // A run that goes on from an earlier one killed midway: the document there is kept,
    // the writes are numbered from `firstWrite`, and each one done is noted in
    // `completedLog` as it is done.
    bool goesOn = false;
    // The store alone, the other program running on its own (in another process).
    bool withoutWriter = false;
    int firstWrite = 0;
    QString completedLog;
};

struct Outcome {
    int writes = 0;
    int saves = 0;
    QStringList lost;
    // Same-size edits: those the writer found gone from the file, an older value back in
    // their place for longer than the store's next save takes.
    int lostEdits = 0;
    qsizetype copies = 0; // kept beside the document at the end
};

inline QString marker(int write)
{
    return QStringLiteral("outside-write-%1").arg(write, 6, 10, QLatin1Char('0'));
}

// The reminder an outside write adds, titled with its marker.
inline Reminder markedReminder(int write)
{
    Reminder added;
    added.title = marker(write);
    added.message = added.title;
    added.minutes = 30;
    added.nextFire = Instant { 787363200.0 + 600 };
    return added;
}

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The other program: it never writes a document it could not read whole (a moment with no
// file, as a save on a file system without the exchange leaves, is waited out).
inline void writeOutside(const QString &file, Writer writer, int write,
    std::chrono::milliseconds heldUp, std::mt19937 *random = nullptr)
{
    if (writer == Writer::heldOpen) {
        for (;;) {
            QFile out(file);
            if (!out.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            Result<SavedState> read = SavedState::decode(out.readAll());
            if (!read.ok()) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            read->reminders.append(markedReminder(write));
            const auto shortest = std::chrono::milliseconds(200);
            const auto longer = std::max(heldUp - shortest, std::chrono::milliseconds(1));
            std::this_thread::sleep_for(
                shortest + std::chrono::milliseconds(random ? (*random)() % longer.count() : 0));
            out.resize(0);
            out.seek(0);
            out.write(*read->encode());
            return;
        }
    }
    for (;;) {
        Result<SavedState> read = SavedState::decode(bytesOf(file));
        if (!read.ok()) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        read->reminders.append(markedReminder(write));
        const QByteArray bytes = *read->encode();
        if (writer == Writer::inPlace) {
            QFile out(file);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
                if (write % 5 == 2)
                    std::this_thread::sleep_for(heldUp);
                out.write(bytes);
            }
            return;
        }
        const QString temporary = file + QStringLiteral(".writer-tmp");
        QFile out(temporary);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        out.write(bytes);
        out.close();
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData());
        return;
    }
}

// The value of the edited member in `bytes`, or none while it is not a whole document.
inline std::optional<qint64> editIn(const QByteArray &bytes)
{
    static const QRegularExpression member(
        QStringLiteral("\"%1\":([0-9]{12})[,}]").arg(QLatin1String(kEditedMember)));
    if (!SavedState::decode(bytes).ok())
        return std::nullopt;
    const QRegularExpressionMatch match = member.match(QString::fromLatin1(bytes));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

// One same-size edit: the file read, the member's digits set to `edit` and written back in
// place. Before it, the file is looked at for the last edit: an older value there (Kelvo
// wrote over it) counts as lost once it has stayed for `graceFor`, as a save that puts an
// edit back does so within that.
inline void editDigits(const QString &file, Writer writer, qint64 edit, qint64 lastEdit, int *lost,
    std::chrono::milliseconds graceFor = std::chrono::milliseconds(200))
{
    const auto start = std::chrono::steady_clock::now();
    bool counted = false;
    for (;;) {
        // Read and written through one descriptor, as an editor that patches a file does:
        // the edit lands in the file it read, whatever took its name meanwhile.
        const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        if (descriptor < 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        QByteArray bytes;
        char buffer[65536];
        for (ssize_t got; (got = ::pread(descriptor, buffer, sizeof buffer, bytes.size())) > 0;)
            bytes.append(buffer, got);
        const std::optional<qint64> found = editIn(bytes);
        if (!found
            || (*found < lastEdit && !counted
                && std::chrono::steady_clock::now() - start < graceFor)) {
            ::close(descriptor);
            std::this_thread::sleep_for(std::chrono::microseconds(found ? 500 : 100));
            continue;
        }
        if (*found < lastEdit && !counted) {
            ++*lost;
            counted = true;
        }
        const QByteArray name = '"' + QByteArray(kEditedMember) + "\":";
        const qsizetype at = bytes.indexOf(name) + name.size();
        bytes.replace(at, 12, QByteArray::number(edit));
        if (writer == Writer::sameSizeTruncated)
            (void)!::ftruncate(descriptor, 0);
        (void)!::pwrite(descriptor, bytes.constData(), size_t(bytes.size()), 0);
        ::close(descriptor);
        return;
    }
}

// The writes found in the document and in the copies kept beside it (`copies` counts
// those).
inline QSet<QString> markersIn(const QString &folder, qsizetype *copies = nullptr)
{
    QSet<QString> found;
    const QRegularExpression markers(QStringLiteral("outside-write-[0-9]{6}"));
    const QFileInfoList kept
        = QDir(folder).entryInfoList({ QStringLiteral("state.json*") }, QDir::Files);
    for (const QFileInfo &info : kept) {
        if (copies && info.fileName().startsWith(QStringLiteral("state.json.outside-")))
            ++*copies;
        const QString text = QString::fromUtf8(bytesOf(info.absoluteFilePath()));
        for (const QRegularExpressionMatch &match : markers.globalMatch(text))
            found.insert(match.captured());
    }
    return found;
}

inline Outcome run(const Options &options)
{
    const QString file = QDir(options.folder).filePath(QStringLiteral("state.json"));
    const Calendar calendar = zone();
    auto clock = std::make_shared<FakeClock>(Instant { 787363200.0 });
    Store::Services services(clock, std::make_shared<FakeZoneSource>(calendar));
    services.startTimer = false;
    services.withoutExchange = options.withoutExchange;
    if (options.inBackground)
        services.savesInBackgroundFrom = 0;
    // The folder's own sync adds nothing to the race and much to its time.
    services.folderSync = [](const QString &) -> Result<void> { return {}; };
    SavedState start = SavedState::fresh(clock->now(), calendar);
    start.onboardingComplete = true;
    if (editsDigits(options.writer))
        start.extras = JsonExtras({ { kEditedMember, QByteArray::number(kFirstEdit), {} } });
    QDir().mkpath(options.folder);
    if (!options.goesOn || !QFileInfo::exists(file))
        (void)StateFile::write(file, *start.encode());
    const int log = options.completedLog.isEmpty()
        ? -1
        : ::open(QFile::encodeName(options.completedLog).constData(),
            O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    Store store(std::move(services), file);

    Outcome outcome;
    std::atomic<bool> stop { false };
    std::atomic<int> writes { 0 };
    std::thread outside([&] {
        std::mt19937 random(options.seed);
        while (!stop && !options.withoutWriter) {
            std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 4000));
            const int write = options.firstWrite + writes;
            if (editsDigits(options.writer))
                editDigits(file, options.writer, kFirstEdit + 1 + write, kFirstEdit + write,
                    &outcome.lostEdits);
            else
                writeOutside(file, options.writer, write, options.heldUp, &random);
            if (log >= 0) {
                const QByteArray line = QByteArray::number(write) + '\n';
                (void)!::write(log, line.constData(), size_t(line.size()));
            }
            ++writes;
        }
    });
    std::mt19937 random(options.seed + 1);
    const auto end = std::chrono::steady_clock::now() + options.duration;
    while (std::chrono::steady_clock::now() < end || writes < options.writes
        || outcome.saves < options.writes / 5) {
        if (store.data().focusEnd)
            store.stopFocus();
        else
            store.startFocus(25);
        ++outcome.saves;
        QCoreApplication::processEvents();
        if (options.saveEvery)
            std::this_thread::sleep_for(*options.saveEvery);
        else
            std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 3000));
    }
    stop = true;
    outside.join();
    if (log >= 0)
        ::close(log);
    // A write that was still landing as the last save ran is taken in by the next ones.
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        (void)store.saveNow();
    }
    outcome.writes = writes;
    if (editsDigits(options.writer)) {
        // The last edit too is in the document once the store saved.
        if (const std::optional<qint64> last = editIn(bytesOf(file));
            !last || *last < kFirstEdit + outcome.writes)
            ++outcome.lostEdits;
        markersIn(options.folder, &outcome.copies);
        return outcome;
    }

    const QSet<QString> found = markersIn(options.folder, &outcome.copies);
    for (int write = 0; write < outcome.writes; ++write) {
        if (!found.contains(marker(write)))
            outcome.lost.append(marker(write));
    }
    return outcome;
}

} // namespace OutsideWriterRace
