// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "app/document/content_digest.h"
#include "app/document/document_file.h"
#include "app/document/document_file_parts.h"
#include "app/document/state_file.h"
#include "model/diagnostics.h"
#include "model/document/document_merge.h"
#include "model/outside_text.h"
#include "platform/durable_file.h"

// The files a save displaced from the document's place, or an earlier run left under
// their hidden names: watched, named by their stage and let go (see `DisplacedFile`).

namespace DocumentFileParts
{

// Whether `bytes` start with a hole not yet written: nothing but zeros, or at least a page
// of them (a file system writes a page at the least, and a document holds no zero byte).
bool startsWithHole(const QByteArray &bytes)
{
    constexpr qsizetype kPage = 4096;
    const auto text = std::find_if(bytes.begin(), bytes.end(), [](char c) { return c != '\0'; });
    return !bytes.isEmpty() && (text == bytes.end() || text - bytes.begin() >= kPage);
}

// Whether `bytes`, read from a file written in place, may be a document caught while it
// is written (a prefix of one, one with the tail of the one before, or one whose start is
// still a hole, as a FUSE mount whose daemon writes the pieces of one write on threads of
// their own shows it): judged only once the file is quiet. Anything else is no document
// at all.
bool mayBeMidWrite(const QByteArray &bytes, bool inPlace)
{
    const QByteArray start = bytes.trimmed();
    return inPlace && ((!start.isEmpty() && start.front() == '{') || startsWithHole(bytes));
}

QString basePrefix(const QString &document)
{
    return DurableFile::hiddenPrefix(document, u".base-");
}

// Six letters or digits that tell hidden files apart.
QString randomSuffix()
{
    static constexpr char kLetters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return suffix;
}

// The hidden name a displaced file moves to once a document that took it in is written
// (".<name>.taken-in-XXXXXX" beside it): still kept for a while, as another program may
// yet write over that document one it made from what was in place before.
QString takenInPrefix(const QString &document)
{
    return DurableFile::hiddenPrefix(document, u".taken-in-");
}

// The hidden name of a displaced file that held what Kelvo itself last wrote or read whole
// (".<name>.written-XXXXXX-<size>-<modified>", the stamp it had): a program that opened
// it to write in place may not have written yet. Unchanged, it holds nothing to take in.
QString writtenPrefix(const QString &document)
{
    return DurableFile::hiddenPrefix(document, u".written-");
}

// Whether `name`, given by `writtenPrefix`, still has the stamp it was named for.
bool unchangedSinceNamed(const QString &name, const std::optional<FileStamp> &stamp)
{
    const QStringList parts = name.split(QLatin1Char('-'));
    return stamp && parts.size() >= 3 && parts.at(parts.size() - 2) == QString::number(stamp->size)
        && parts.last() == QString::number(stamp->modifiedNanoseconds);
}

// The stamp that stands for `bytes`, read after `stamp` was taken. A read short of the size
// the stamp shows caught a write the file system counts already but does not hand out yet
// (a FUSE mount reports its daemon's size before the kernel lets a read see it all): the
// stamp keeps the count read, so the file once that write is over has another stamp and
// is read again, where the stamp as taken would say nothing changed since.
std::optional<FileStamp> standingFor(std::optional<FileStamp> stamp, const QByteArray &bytes)
{
    if (stamp && bytes.size() < stamp->size)
        stamp->size = bytes.size();
    return stamp;
}

// Whether a write into the file with `stamp` could leave that stamp as it is: one within
// the same tick of the clock the file system stamps files by (a jiffy, coarser on some
// mounts), keeping the size, as another program changing digits in place does. Until the
// file's time is `tick` behind, its bytes tell whether it changed, not its stamp.
bool racy(const std::optional<FileStamp> &stamp, std::chrono::milliseconds tick)
{
    if (!stamp)
        return false;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    return now - stamp->modifiedNanoseconds
        < std::chrono::duration_cast<std::chrono::nanoseconds>(tick).count();
}

bool sameFile(const std::optional<FileStamp> &a, const std::optional<FileStamp> &b)
{
    return a && b && a->device == b->device && a->inode == b->inode;
}

} // namespace DocumentFileParts

using namespace DocumentFileParts;

void DocumentFile::recover(SavedState &document, Loaded &loaded, Instant now)
{
    const QString displacedPrefix = DurableFile::keptDisplacedPrefix(m_path);
    const QString takenPrefix = takenInPrefix(m_path);
    const QDir folder = QFileInfo(m_path).dir();
    const QString ownPrefix = writtenPrefix(m_path);
    const QStringList names
        = folder.entryList({ QFileInfo(displacedPrefix).fileName() + QLatin1Char('*'),
                               QFileInfo(takenPrefix).fileName() + QLatin1Char('*'),
                               QFileInfo(ownPrefix).fileName() + QLatin1Char('*') },
            QDir::Files | QDir::Hidden | QDir::System);
    if (!names.isEmpty())
        qCDebug(lcDocument) << "taking in" << names.size() << "hidden files an earlier run left";
    bool changed = false;
    std::vector<std::optional<FileStamp>> found;
    // However many files runs left, the start waits for their writers 2 s in all.
    constexpr auto kLongestWait = std::chrono::milliseconds(2000);
    const auto waitStarted = std::chrono::steady_clock::now();
    for (const QString &fileName : names) {
        const QString name = folder.filePath(fileName);
        Result<StateFile::ReadFile> read = StateFile::read(name);
        if (!read.ok())
            continue;
        if (name.startsWith(ownPrefix) && unchangedSinceNamed(name, read->stamp)) {
            QFile::remove(name);
            continue;
        }
        // A program that opened the document before the last run displaced it may be
        // writing into it now: waited out as the document in place is.
        HeldFile held = std::move(read->held);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - waitStarted);
        const Result<Settled> settled
            = settle(held, std::move(read.value()), std::chrono::milliseconds(200),
                std::max(kLongestWait - waited, std::chrono::milliseconds(0)));
        if (!settled.ok())
            continue;
        // Watched as one just displaced: a program that opened it to write in place may
        // write into it yet, and its name stays until that is unlikely. It has been quiet
        // since it was last written.
        Watched watched;
        watched.name = name;
        watched.stamp = standingFor(settled->stamp, settled->bytes);
        watched.content = { ContentDigest::of(settled->bytes), racy(watched.stamp, m_seams.tick) };
        watched.changed = quietSince(watched.stamp);
        watched.file = std::move(held);
        // Still being written: judged once whole, or once quiet for long.
        if (settled->bytes.trimmed().isEmpty()
            || (!settled->decoded && mayBeMidWrite(settled->bytes, true))) {
            advance(watched, DisplacedFile::Event::readPartial);
            m_watched.push_back(std::move(watched));
            continue;
        }
        // It was in the document's place once: a program's write landing now may have
        // started from it, and lack what the run saved after it without removing that.
        if (settled->decoded)
            remember(*settled->decoded, settled->bytes.size());
        // What a taken-in file holds was judged when it was first taken in: only what
        // it adds is taken again, and ours stands where the two differ.
        if (!takeInLeft(document, settled.value(), leftBase(name), name.startsWith(takenPrefix),
                changed, loaded, now))
            continue;
        advance(watched, DisplacedFile::Event::readWhole);
        found.push_back(watched.stamp);
        m_watched.push_back(std::move(watched));
    }
    if (!changed) {
        keptSafe(); // the document in place holds them already
    } else if (const Saved saved = save(document, now); saved.written.ok()) {
        if (saved.merged)
            document = *saved.merged;
        if (saved.keptAside)
            loaded.keptAside = saved.keptAside;
        // Every document the save wrote held what they hold, also when another program's
        // writes kept it writing again.
        for (Watched &watched : m_watched) {
            const bool recovered = std::any_of(
                found.begin(), found.end(), [&](const std::optional<FileStamp> &stamp) {
                    return sameFile(stamp, watched.stamp);
                });
            if (recovered && watched.stage == DisplacedFile::Stage::takenIn) {
                advance(watched, DisplacedFile::Event::documentWritten);
                watched.changed = steadyNow();
                takenInName(watched);
            }
        }
    }
    // Else the names stay for the next start.
    keepOneForAll(document, found);
    letGoOfOldestNamed();
    // A base goes with the name of the file it was left for.
    const QString bases = basePrefix(m_path);
    for (const QString &base : folder.entryList(
             { QFileInfo(bases).fileName() + QLatin1Char('*') }, QDir::Files | QDir::Hidden)) {
        if (!QFileInfo::exists(displacedPrefix + base.mid(QFileInfo(bases).fileName().size())))
            QFile::remove(folder.filePath(base));
    }
}

std::optional<QByteArray> DocumentFile::leftBase(const QString &name) const
{
    if (!name.startsWith(DurableFile::keptDisplacedPrefix(m_path)))
        return std::nullopt;
    const Result<StateFile::ReadFile> base = StateFile::read(basePrefix(m_path) + suffixOf(name));
    if (!base.ok() || !SavedState::decode(base->bytes).ok())
        return std::nullopt;
    return base->bytes;
}

void DocumentFile::keepOneForAll(
    const SavedState &document, const std::vector<std::optional<FileStamp>> &found)
{
    // One written lately may still be written into by a program that opened it before
    // it was displaced: it keeps a name of its own until quiet.
    const auto moment = steadyNow();
    std::vector<Watched *> taken;
    for (Watched &watched : m_watched) {
        if (watched.stage == DisplacedFile::Stage::safe && !watched.name.isEmpty()
            && moment - quietSince(watched.stamp) >= kQuietFor
            && std::any_of(found.begin(), found.end(), [&](const std::optional<FileStamp> &stamp) {
                   return sameFile(stamp, watched.stamp);
               }))
            taken.push_back(&watched);
    }
    if (taken.size() < 2)
        return;
    const Result<QByteArray> bytes = document.encode();
    if (!bytes.ok())
        return;
    // A file no other program has open: nothing can be written into it meanwhile.
    Watched all;
    DurableFile::Options options;
    options.mustNotExist = true;
    options.folderSync = m_seams.folderSync;
    constexpr int kTries = 8;
    for (int attempt = 0; attempt < kTries && all.name.isEmpty(); ++attempt) {
        const QString name = takenInPrefix(m_path) + randomSuffix();
        if (DurableFile::write(name, bytes.value(), options).ok())
            all.name = name;
    }
    if (all.name.isEmpty())
        return; // each keeps its own name
    all.file = HeldFile::open(all.name);
    if (!all.file.isOpen())
        return;
    all.stamp = all.file.stamp();
    all.content = { ContentDigest::of(bytes.value()), racy(all.stamp, m_seams.tick) };
    all.changed = steadyNow();
    advance(all, DisplacedFile::Event::readWhole);
    advance(all, DisplacedFile::Event::documentWritten);
    qCDebug(lcDocument) << "the" << taken.size() << "files taken in are kept as one";
    for (Watched *watched : taken)
        dropName(*watched);
    m_watched.push_back(std::move(all));
}

bool DocumentFile::takeInLeft(SavedState &document, const Settled &left,
    const std::optional<QByteArray> &startedFrom, bool judged, bool &changed, Loaded &loaded,
    Instant now)
{
    // Without what it started from, nothing is known of it: what only it has is added,
    // and where it holds a value otherwise it is kept aside whole.
    bool conflicts = true;
    if (left.decoded) {
        const Result<QByteArray> own = document.encode();
        if (own.ok()) {
            if (const auto merged = DocumentMerge::merge(
                    startedFrom.value_or(QByteArrayLiteral("{}")), *own, left.bytes)) {
                Result<SavedState> decoded = SavedState::decode(merged->document);
                if (decoded.ok()) {
                    conflicts = merged->conflicts && !judged;
                    if (merged->changedOurs) {
                        document = std::move(decoded.value());
                        changed = true;
                    }
                }
            }
        }
    }
    if (conflicts) {
        const Result<QString> kept = StateFile::keepAside(m_path, left.bytes, now);
        if (!kept.ok())
            return false;
        qCWarning(lcDocument).noquote() << "a file an earlier run left kept aside as"
                                        << OutsideText::logged(QFileInfo(kept.value()).fileName());
        const Result<QByteArray> current = document.encode();
        loaded.keptAside = KeptAside { kept.value(),
            left.decoded ? OutsideChange::conflicting : OutsideChange::unreadable,
            StateFile::trimKept(m_path, kept.value(),
                [&current](const QByteArray &copy) {
                    return current.ok() && !DocumentMerge::holdsMore(copy, current.value());
                }),
            true };
    }
    return true;
}

void DocumentFile::letGoOfOldestNamed()
{
    // Past as large as the copies kept aside, the oldest safe elsewhere go now: runs cut
    // short one after another would otherwise heap them up faster than any run lets them
    // go. Past as many, only those safe for long: a program that read the document before
    // the start wrote it may yet put over it what it made from that read, without what
    // they hold, and the next start needs them then.
    const auto moment = steadyNow();
    std::vector<Watched *> named;
    qint64 bytes = 0;
    for (Watched &watched : m_watched) {
        if (watched.name.isEmpty())
            continue;
        named.push_back(&watched);
        bytes += watched.stamp ? watched.stamp->size : 0;
    }
    std::sort(named.begin(), named.end(), [](const Watched *a, const Watched *b) {
        const auto modified
            = [](const Watched *w) { return w->stamp ? w->stamp->modifiedNanoseconds : 0; };
        return modified(a) < modified(b);
    });
    qsizetype left = qsizetype(named.size());
    for (Watched *watched : named) {
        if (left <= StateFile::kKeptCopies && bytes <= StateFile::kKeptBytes)
            break;
        if (watched->stage != DisplacedFile::Stage::safe || watched->file.stamp() != watched->stamp
            || (bytes <= StateFile::kKeptBytes && moment - watched->changed < kQuietFor))
            continue;
        bytes -= watched->stamp ? watched->stamp->size : 0;
        --left;
        dropName(*watched);
    }
}

void DocumentFile::forgetQuiet()
{
    const auto moment = steadyNow();
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        // Looked at again: a write into it since the last look is for a save to judge.
        if (moment - it->changed >= kQuietFor && safeAndUntouched(*it)) {
            advance(*it, DisplacedFile::Event::quietForLong);
            forget(*it);
            it = m_watched.erase(it);
        } else {
            ++it;
        }
    }
}

std::chrono::steady_clock::time_point DocumentFile::quietSince(
    const std::optional<FileStamp> &stamp) const
{
    const auto moment = steadyNow();
    if (!stamp)
        return moment;
    const auto modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds(stamp->modifiedNanoseconds)));
    // A clock set back makes it look written in the future: quiet from now.
    const auto age = std::max(
        std::chrono::system_clock::duration::zero(), std::chrono::system_clock::now() - modified);
    return moment - std::chrono::duration_cast<std::chrono::steady_clock::duration>(age);
}

void DocumentFile::watch(Watched watched)
{
    if (!watched.file.isOpen()) {
        forget(watched);
        return;
    }
    const bool safe = watched.stage == DisplacedFile::Stage::safe;
    // What it holds is in the document just written, but a program that opened it to
    // write in place may not have emptied it yet (a FUSE mount empties a file some time
    // after it opened it): its name stays until it has been quiet for long, one that
    // says it is Kelvo's own, so that a run ending meanwhile leaves that write, and only
    // that, for the next start.
    if (safe && watched.stamp && watched.stamp->size > 0)
        giveName(watched,
            writtenPrefix(m_path) + suffixOf(watched.name)
                + QStringLiteral("-%1-%2")
                      .arg(watched.stamp->size)
                      .arg(watched.stamp->modifiedNanoseconds));
    // Left under its displaced name, a next start would take Kelvo's own earlier document
    // back in: better lose the name now.
    if (safe && !watched.name.startsWith(writtenPrefix(m_path)))
        dropName(watched);
    m_watched.push_back(std::move(watched));
}

QString DocumentFile::suffixOf(const QString &name) const
{
    for (const QString &prefix : { DurableFile::keptDisplacedPrefix(m_path), takenInPrefix(m_path),
             writtenPrefix(m_path) }) {
        if (name.startsWith(prefix))
            return name.mid(prefix.size(), 6);
    }
    return {};
}

void DocumentFile::takenInName(Watched &watched) const
{
    if (watched.name.startsWith(DurableFile::keptDisplacedPrefix(m_path))
        || watched.name.startsWith(writtenPrefix(m_path)))
        giveName(watched, takenInPrefix(m_path) + suffixOf(watched.name));
}

void DocumentFile::giveName(Watched &watched, const QString &name) const
{
    const QByteArray from = QFile::encodeName(watched.name);
    const QByteArray to = QFile::encodeName(name);
    if (watched.name.isEmpty() || suffixOf(watched.name).size() != 6)
        return;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        watched.name = name;
        return;
    }
    // A file system that cannot rename without replacing (a FUSE mount) makes the new
    // name where none is, then lets go of the old; a crash between leaves both, the same
    // file. Where neither works, the old name serves the same.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return;
    if (::link(from.constData(), to.constData()) != 0)
        return;
    ::unlink(from.constData());
    watched.name = name;
}

void DocumentFile::advance(Watched &watched, DisplacedFile::Event event) const
{
    const DisplacedFile::Stage stage = DisplacedFile::next(watched.stage, event);
    if (stage == std::exchange(watched.stage, stage))
        return;
    qCDebug(lcDocument).noquote() << "displaced file"
                                  << OutsideText::logged(QFileInfo(watched.name).fileName())
                                  << DisplacedFile::name(stage);
}

void DocumentFile::dropName(Watched &watched)
{
    if (!watched.name.isEmpty())
        QFile::remove(std::exchange(watched.name, QString()));
}

void DocumentFile::forget(Watched &watched)
{
    dropName(watched);
    watched.stage = DisplacedFile::Stage::forgotten;
}

bool DocumentFile::safeAndUntouched(Watched &watched) const
{
    return watched.stage == DisplacedFile::Stage::safe && watched.file.stamp() == watched.stamp
        && !changedUnderStamp(watched.file, watched.stamp, watched.content);
}

void DocumentFile::keptSafe()
{
    for (Watched &watched : m_watched) {
        if (watched.stage != DisplacedFile::Stage::takenIn)
            continue;
        advance(watched, DisplacedFile::Event::documentWritten);
        // Another program that read the document in place before this one was written
        // may still put what it made from it over this one, without what the file holds:
        // the name stays until it has been safe for long (its quiet counts from now), and
        // the next start takes in what it adds. Where it cannot move, the old name serves
        // the same.
        watched.changed = steadyNow();
        takenInName(watched);
    }
}

void DocumentFile::leaveBase(const QString &name, const std::optional<OnDisk> &startedFrom) const
{
    if (name.isEmpty() || !startedFrom)
        return;
    const Result<QByteArray> bytes = startedFrom->document->encode();
    if (!bytes.ok())
        return;
    DurableFile::Options options;
    options.mustNotExist = true;
    // Only a hint, written as the quit ends: lost with a power cut, the file is taken in
    // as one with nothing known of where it started.
    options.folderSync = [](const QString &) -> Result<void> { return {}; };
    (void)DurableFile::write(basePrefix(m_path) + suffixOf(name), bytes.value(), options);
}

Result<void> DocumentFile::takeInDisplaced(HeldFile displaced, QString name,
    const Expected &expected, const SavedState &document, Saved &saved, bool &changed, Instant now)
{
    Watched watched;
    watched.name = std::move(name);
    watched.changed = steadyNow();
    if (!expected.whole)
        advance(watched, DisplacedFile::Event::readPartial);
    watched.document = expected.document;
    // What it is watched for is a change from what was last looked at, never from a
    // stamp taken later: a write landing in between would look like nothing new.
    watched.stamp = displaced.stamp();
    Content content = expected.content;
    if (m_hurried && watched.stamp != expected.stamp) {
        // Left under its hidden name, unjudged: the next start takes it in, from what it
        // most likely started from, left beside it.
        qCDebug(lcDocument) << "a displaced file left for the next start";
        leaveBase(watched.name, expected.document);
        watched.file = std::move(displaced);
        m_watched.push_back(std::move(watched));
        return {};
    }
    if (watched.stamp == expected.stamp && !changedUnderStamp(displaced, expected.stamp, content)) {
        watched.content = content;
        // The file last read or written: what it held is in the document just written,
        // unless it was left empty by a program that is yet to write into it, which it
        // may do now that it is displaced.
        if (expected.safe && watched.stamp && watched.stamp->size > 0) {
            advance(watched, DisplacedFile::Event::readWhole);
            advance(watched, DisplacedFile::Event::documentWritten);
        }
    } else if (const Result<Settled> theirs = settle(displaced); theirs.ok()) {
        watched.stamp = theirs->stamp;
        watched.content = { ContentDigest::of(theirs->bytes), racy(theirs->stamp, m_seams.tick) };
        if (!theirs->decoded)
            advance(watched, DisplacedFile::Event::readPartial);
        // Written in place and caught while it is written: waited out, not judged.
        if (theirs->decoded
            || !mayBeMidWrite(theirs->bytes, sameFile(theirs->stamp, expected.stamp))) {
            if (const Result<void> taken
                = absorb(theirs.value(), document, saved, changed, now, expected.document);
                !taken.ok()) {
                watched.file = std::move(displaced);
                watch(std::move(watched));
                return taken;
            }
            advance(watched, DisplacedFile::Event::readWhole);
            if (theirs->decoded)
                watched.document = m_onDisk.first();
        }
    } else {
        advance(watched, DisplacedFile::Event::readPartial);
    }
    // A program that opened it to write it in place may not have written yet.
    watched.file = std::move(displaced);
    watch(std::move(watched));
    return {};
}

Result<void> DocumentFile::lookAtWatched(
    const SavedState &document, Saved &saved, bool &changed, Instant now)
{
    using DisplacedFile::Event;
    using DisplacedFile::Stage;
    const auto moment = steadyNow();
    const auto quiet
        = [moment](const Watched &watched) { return moment - watched.changed >= kQuietFor; };
    for (Watched &watched : m_watched) {
        const std::optional<FileStamp> stamp = watched.file.stamp();
        // Written into after it left the document's place: the write is taken in as one
        // found there.
        const bool rewritten = stamp != watched.stamp
            || changedUnderStamp(watched.file, watched.stamp, watched.content);
        if (rewritten) {
            watched.changed = moment;
            advance(watched, Event::writtenInto);
        } else if (watched.judged() || !quiet(watched)) {
            continue;
        }
        const Result<Settled> theirs = settle(watched.file);
        if (!theirs.ok()) {
            watched.stamp = stamp;
            continue;
        }
        watched.stamp = theirs->stamp;
        watched.content = { ContentDigest::of(theirs->bytes), racy(theirs->stamp, m_seams.tick) };
        // Caught while it is written: judged once it has been quiet for long, as it
        // stands by then.
        if (!theirs->decoded && mayBeMidWrite(theirs->bytes, true)) {
            advance(watched, Event::readPartial);
            if (!quiet(watched))
                continue;
            advance(watched, Event::quietForLong);
        }
        if (const Result<void> taken
            = absorb(theirs.value(), document, saved, changed, now, watched.document);
            !taken.ok())
            return taken;
        advance(watched, Event::readWhole);
        if (theirs->decoded)
            watched.document = m_onDisk.first();
    }
    // Quiet for long, and what it holds safe elsewhere: no write is coming into it.
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        if (it->stage == Stage::safe && quiet(*it)) {
            advance(*it, Event::quietForLong);
            forget(*it);
            it = m_watched.erase(it);
        } else {
            ++it;
        }
    }
    // Those safe elsewhere take no more room than the copies kept aside: past that, the
    // oldest let go of their names, still watched. How many keep one is not bounded but
    // by time: each is needed until quiet for long, as a program that read the document
    // before the one that took it in was written may yet put over that one what it made
    // from its read, and a run ending then leaves the name for the next start.
    qint64 named = 0;
    for (const Watched &watched : m_watched)
        named += !watched.name.isEmpty() && watched.stamp ? watched.stamp->size : 0;
    for (Watched &watched : m_watched) {
        if (named <= StateFile::kKeptBytes)
            break;
        if (watched.name.isEmpty() || watched.stage != Stage::safe)
            continue;
        named -= watched.stamp ? watched.stamp->size : 0;
        dropName(watched);
    }
    // Past the most held open, the oldest safe one goes first; one that is not keeps its
    // name for the next start.
    while (m_watched.size() > size_t(kWatchedMost)) {
        auto oldest = std::find_if(m_watched.begin(), m_watched.end(),
            [](const Watched &watched) { return watched.stage == Stage::safe; });
        if (oldest == m_watched.end())
            oldest = m_watched.begin();
        else
            forget(*oldest);
        m_watched.erase(oldest);
    }
    return {};
}
