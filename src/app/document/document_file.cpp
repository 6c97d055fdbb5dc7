#include "app/document/document_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "app/document/state_file.h"
#include "app/document/state_preload.h"
#include "model/document/document_merge.h"
#include "model/journal/journal_drafts.h"
#include "model/json/json_writer.h"
#include "platform/durable_file.h"

namespace
{

// The longest pause, in ticks, between two tries of a failed write.
constexpr int kLongestRetryPause = 60;
// How often one save writes again what another program put in place during it.
constexpr int kWriteRounds = 4;

DocumentFile::Blocked blockedBy(const StateFile::Unread &unread)
{
    if (unread.refused == HeldFile::Refused::folder)
        return DocumentFile::Blocked::folder;
    if (unread.refused == HeldFile::Refused::other)
        return DocumentFile::Blocked::notAFile;
    if (unread.tooLarge)
        return DocumentFile::Blocked::tooLarge;
    if (unread.denied)
        return DocumentFile::Blocked::denied;
    return DocumentFile::Blocked::none;
}

// Whether nothing is in `file`'s place, as a read finds it.
bool missing(const QString &file)
{
    StateFile::Unread unread;
    return !StateFile::read(file, &unread).ok() && unread.missing;
}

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

// The hidden name a displaced file moves to once a document that took it in is written
// (".<name>.taken-in-XXXXXX" beside it): still kept for a while, as another program may
// yet write over that document one it made from what was in place before.
QString takenInPrefix(const QString &document)
{
    const QFileInfo info(document);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".taken-in-"));
}

// The hidden name of a displaced file that held what Kelvo itself last wrote or read whole
// (".<name>.written-XXXXXX-<size>-<modified>", the stamp it had): a program that opened
// it to write in place may not have written yet. Unchanged, it holds nothing to take in.
QString writtenPrefix(const QString &document)
{
    const QFileInfo info(document);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".written-"));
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

bool sameFile(const std::optional<FileStamp> &a, const std::optional<FileStamp> &b)
{
    return a && b && a->device == b->device && a->inode == b->inode;
}

// Encoded straight into the file a piece at a time: no copy of the whole document is
// held, and the disk takes the first pieces while the rest are encoded.
DurableFile::Producer encoding(const SavedState &document)
{
    return [&document](const DurableFile::Sink &sink) -> Result<void> {
        constexpr qsizetype kSavePiece = 512 * 1024;
        QByteArray piece;
        JsonWriter writer(piece, sink, kSavePiece);
        document.write(writer);
        writer.finish();
        if (writer.failed())
            return Failure::decoding(writer.error());
        return {};
    };
}

} // namespace

DocumentFile::DocumentFile(QString path, Seams seams)
    : m_path(std::move(path))
    , m_seams(std::move(seams))
{
}

std::chrono::steady_clock::time_point DocumentFile::steadyNow() const
{
    return m_seams.steadyNow ? m_seams.steadyNow() : std::chrono::steady_clock::now();
}

DocumentFile::~DocumentFile()
{
    const auto moment = steadyNow();
    const QString written = writtenPrefix(m_path);
    for (Watched &watched : m_watched) {
        // Kelvo's own earlier document, not written into: nothing for the next start.
        if (watched.file.stamp() == watched.safe
            && (moment - watched.changed >= kQuietFor || watched.name.startsWith(written)))
            forget(watched);
    }
}

QString DocumentFile::draftsPath(const QString &document)
{
    return QFileInfo(document).dir().filePath(QStringLiteral("journal-drafts.json"));
}

DocumentFile::Loaded DocumentFile::load(StatePreload *preload, Instant now)
{
    // A run killed while it saved left them; nothing but that write was in them.
    DurableFile::removeStaleTemporaries(m_path);
    DurableFile::removeStaleTemporaries(draftsPath(m_path));
    std::optional<StatePreload::Loaded> read;
    if (preload && preload->file() == m_path)
        read = preload->take();
    if (!read)
        read = StatePreload::readNow(m_path);
    if (!read->decoded && read->held.isOpen()) {
        // Caught while another program writes it in place: waited out before it is
        // taken for a damaged document.
        const Result<Settled> again = settle(read->held, std::nullopt,
            std::chrono::milliseconds(200), std::chrono::milliseconds(2000));
        if (again.ok() && again->decoded) {
            read->decoded = again->decoded;
            read->stamp = again->stamp;
        }
    }
    m_diskStamp = read->stamp;
    Loaded loaded;
    if (read->decoded) {
        loaded.found = Found::read;
        remember(*read->decoded, read->stamp ? read->stamp->size : 0);
        m_diskDocument = m_onDisk.first();
        loaded.document = std::move(read->decoded);
        m_heldFile = std::move(read->held);
        recover(*loaded.document, loaded, now);
        return loaded;
    }
    m_blocked = blockedBy(read->unread);
    if (m_blocked != Blocked::none) {
        // Not a new user's: the data may be there, only not to be read now. It is neither
        // moved nor written over; every try of a save looks again.
        loaded.found = Found::blocked;
        loaded.blocked = m_blocked;
        return loaded;
    }
    // An empty file holds nothing to keep (a first start that wrote nothing yet): as if
    // there were none, so no empty copy is made.
    if (read->unread.missing || (read->stamp && read->stamp->size == 0))
        return loaded;
    // Moved aside at once: the first screen already saves, and the user is told where
    // their old data is. Where it cannot move, it stays untouched and the first save
    // tries again before writing.
    loaded.found = Found::damaged;
    if (const Result<QString> moved = StateFile::moveAside(m_path, now); moved.ok()) {
        loaded.keptAs = moved.value();
        m_diskStamp.reset();
    } else {
        m_keepUnreadableFile = true;
    }
    return loaded;
}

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
        watched.changed = quietSince(watched.stamp);
        watched.file = std::move(held);
        // Still being written: judged once whole, or once quiet for long.
        if (settled->bytes.trimmed().isEmpty()
            || (!settled->decoded && mayBeMidWrite(settled->bytes, true))) {
            watched.awaited = true;
            m_watched.push_back(std::move(watched));
            continue;
        }
        // What a taken-in file holds was judged when it was first taken in: only what
        // it adds is taken again, and ours stands where the two differ.
        const bool judged = name.startsWith(takenPrefix);
        // Nothing is known of where it started: what only it has is added, and where it
        // holds a value otherwise it is kept aside whole.
        bool conflicts = true;
        if (settled->decoded) {
            const Result<QByteArray> own = document.encode();
            if (own.ok()) {
                if (const auto merged
                    = DocumentMerge::merge(QByteArrayLiteral("{}"), *own, settled->bytes)) {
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
            const Result<QString> kept = StateFile::keepAside(m_path, settled->bytes, now);
            if (!kept.ok())
                continue;
            loaded.keptAside = KeptAside { kept.value(),
                settled->decoded ? OutsideChange::conflicting : OutsideChange::unreadable,
                StateFile::trimKept(m_path, kept.value()) };
        }
        watched.takenIn = watched.stamp;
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
            if (recovered && watched.takenIn) {
                watched.safe = std::exchange(watched.takenIn, std::nullopt);
                watched.changed = steadyNow();
                takenInName(watched);
            }
        }
    }
    // Else the names stay for the next start. Past as many or as large as the copies kept
    // aside, the oldest safe elsewhere go now: runs cut short one after another would
    // otherwise heap them up faster than any run lets them go.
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
        if (watched->stamp != watched->safe || watched->file.stamp() != watched->stamp)
            continue;
        bytes -= watched->stamp ? watched->stamp->size : 0;
        --left;
        forget(*watched);
    }
}

void DocumentFile::forgetQuiet()
{
    const auto moment = steadyNow();
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        // Looked at again: a write into it since the last look is for a save to judge.
        if (it->stamp == it->safe && moment - it->changed >= kQuietFor
            && it->file.stamp() == it->stamp) {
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

void DocumentFile::standIn(const SavedState &document)
{
    const Result<QByteArray> encoded = document.encode();
    m_firstDocument = encoded.ok() ? encoded.value() : QByteArray();
}

DocumentFile::Saved DocumentFile::save(
    const SavedState &given, Instant now, const std::optional<Unadopted> &unadopted)
{
    Saved saved;
    // Written over the file that holds `merged`: what it took in must be in it.
    std::optional<SavedState> rebased
        = unadopted ? rebase(given, *unadopted, saved, now) : std::nullopt;
    const SavedState &document = rebased ? *rebased : given;
    if (rebased)
        saved.merged = *rebased;
    if (m_keepUnreadableFile) {
        // The document that could not be read is the user's only copy of their data:
        // keep it beside the new one instead of replacing it.
        if (!StateFile::moveAside(m_path, now).ok() && !missing(m_path)) {
            saved.written = Failure::fileSystem(
                QStringLiteral("the unreadable document couldn’t be moved aside"));
            return saved;
        }
        m_keepUnreadableFile = false;
    }
    bool changed = false;
    saved.written = takeInOutsideChanges(document, saved, changed, now);
    if (!saved.written.ok())
        return saved;
    for (int round = 0; round < kWriteRounds; ++round) {
        const SavedState ours = saved.merged ? *saved.merged : document;
        DurableFile::Options options;
        options.folderSync = m_seams.folderSync;
        options.beforeReplace = m_seams.beforeReplace;
        options.withoutExchange = m_seams.withoutExchange;
        std::vector<HeldFile> displaced;
        std::vector<QString> names;
        options.displaced = &displaced;
        options.keptDisplaced = &names;
        FileStamp written;
        saved.written = StateFile::write(m_path, encoding(ours), options, &written);
        if (!saved.written.ok())
            return saved;
        const Expected expected { m_diskStamp, m_diskWhole, m_diskSafe, m_diskDocument };
        remember(ours, written.size);
        wrote(written);
        m_diskDocument = m_onDisk.first();
        // What the write displaced is the file last read or written, unless another
        // program put its own in place since the look before the write: then what is on
        // disk lacks that change for a moment, and it is written again with it.
        changed = false;
        for (size_t i = 0; i < displaced.size(); ++i) {
            saved.written = takeInDisplaced(std::move(displaced[i]),
                i < names.size() ? names[i] : QString(), expected, document, saved, changed, now);
            if (!saved.written.ok())
                return saved;
        }
        if (!changed) {
            keptSafe();
            return saved;
        }
    }
    return saved;
}

std::optional<SavedState> DocumentFile::rebase(
    const SavedState &document, const Unadopted &unadopted, Saved &saved, Instant now)
{
    const Result<QByteArray> sent = unadopted.sent.encode();
    const Result<QByteArray> ours = document.encode();
    const Result<QByteArray> merged = unadopted.merged.encode();
    if (sent.ok() && ours.ok() && merged.ok()) {
        // Ours is the newer: what the window changed since wins over what the save took in.
        if (const auto result = DocumentMerge::merge(*sent, *ours, *merged)) {
            if (!result->changedOurs)
                return std::nullopt;
            if (Result<SavedState> decoded = SavedState::decode(result->document); decoded.ok())
                return std::move(decoded.value());
        }
    }
    if (!merged.ok())
        return std::nullopt;
    if (const Result<QString> kept = StateFile::keepAside(m_path, *merged, now); kept.ok())
        saved.keptAside = KeptAside { kept.value(), OutsideChange::conflicting,
            StateFile::trimKept(m_path, kept.value()) };
    return std::nullopt;
}

void DocumentFile::remember(const SavedState &onDisk, qint64 bytes)
{
    const auto moment = steadyNow();
    const VisitHistory *newest
        = m_onDisk.isEmpty() ? nullptr : m_onDisk.first().document->wholeHistory();
    if (newest && onDisk.activityHistory) {
        // Every document kept shares what it has in common with the newest history.
        const VisitHistory older = *newest;
        const VisitHistory &newer = *onDisk.activityHistory;
        const qsizetype shared = RememberedDocument::sharedTail(older, newer);
        for (const OnDisk &known : std::as_const(m_onDisk))
            known.document->moveTo(older, newer, shared);
        for (const Watched &watched : m_watched) {
            if (watched.document)
                watched.document->document->moveTo(older, newer, shared);
        }
    }
    m_onDisk.prepend(
        { std::make_shared<RememberedDocument>(onDisk), moment, ++m_remembered, bytes });
    // The oldest left the disk when the one after it came.
    while (m_onDisk.size() > kRemembered
        && (m_onDisk.size() > kRememberedMost
            || moment - m_onDisk.at(m_onDisk.size() - 2).since > kRememberedFor))
        m_onDisk.removeLast();
    qint64 kept = 0;
    for (const OnDisk &known : std::as_const(m_onDisk))
        kept += known.bytes;
    while (m_onDisk.size() > 2 && kept > kRememberedBytes)
        kept -= m_onDisk.takeLast().bytes;
    m_firstDocument.clear();
}

void DocumentFile::watch(Watched watched)
{
    if (!watched.file.isOpen()) {
        forget(watched);
        return;
    }
    // What it holds is in the document just written, but a program that opened it to
    // write in place may not have emptied it yet (a FUSE mount empties a file some time
    // after it opened it): its name stays until it has been quiet for long, one that
    // says it is Kelvo's own, so that a run ending meanwhile leaves that write, and only
    // that, for the next start.
    if (watched.safe && watched.safe->size > 0)
        giveName(watched,
            writtenPrefix(m_path) + suffixOf(watched.name)
                + QStringLiteral("-%1-%2")
                      .arg(watched.safe->size)
                      .arg(watched.safe->modifiedNanoseconds));
    // Left under its displaced name, a next start would take Kelvo's own earlier document
    // back in: better lose the name now.
    if (watched.safe && !watched.name.startsWith(writtenPrefix(m_path)))
        forget(watched);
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

void DocumentFile::forget(Watched &watched)
{
    if (!watched.name.isEmpty())
        QFile::remove(std::exchange(watched.name, QString()));
}

void DocumentFile::keptSafe()
{
    for (Watched &watched : m_watched) {
        if (!watched.takenIn)
            continue;
        watched.safe = std::exchange(watched.takenIn, std::nullopt);
        // Another program that read the document in place before this one was written
        // may still put what it made from it over this one, without what the file holds:
        // the name stays until it has been safe for long (its quiet counts from now), and
        // the next start takes in what it adds. Where it cannot move, the old name serves
        // the same.
        watched.changed = steadyNow();
        takenInName(watched);
    }
}

void DocumentFile::wrote(const FileStamp &written)
{
    m_diskStamp = written;
    m_diskWhole = true;
    m_diskSafe = true;
    // Held only when it is the file just written: one put in its place at once is found
    // by the next save.
    m_heldFile = HeldFile::open(m_path);
    if (m_heldFile.stamp() != written)
        m_heldFile = HeldFile();
}

Result<void> DocumentFile::takeInDisplaced(HeldFile displaced, QString name,
    const Expected &expected, const SavedState &document, Saved &saved, bool &changed, Instant now)
{
    Watched watched;
    watched.name = std::move(name);
    watched.changed = steadyNow();
    watched.awaited = !expected.whole;
    watched.document = expected.document;
    // What it is watched for is a change from what was last looked at, never from a
    // stamp taken later: a write landing in between would look like nothing new.
    watched.stamp = displaced.stamp();
    if (watched.stamp == expected.stamp) {
        // The file last read or written: what it held is in the document just written,
        // unless it was left empty by a program that is yet to write into it, which it
        // may do now that it is displaced.
        if (expected.safe && watched.stamp && watched.stamp->size > 0)
            watched.safe = watched.stamp;
    } else if (const Result<Settled> theirs = settle(displaced); theirs.ok()) {
        watched.stamp = theirs->stamp;
        watched.awaited = !theirs->decoded;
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
            watched.takenIn = theirs->stamp;
            if (theirs->decoded)
                watched.document = m_onDisk.first();
        }
    } else {
        watched.awaited = true;
    }
    // A program that opened it to write it in place may not have written yet.
    watched.file = std::move(displaced);
    watch(std::move(watched));
    return {};
}

Result<void> DocumentFile::lookAtWatched(
    const SavedState &document, Saved &saved, bool &changed, Instant now)
{
    const auto moment = steadyNow();
    const auto quiet
        = [moment](const Watched &watched) { return moment - watched.changed >= kQuietFor; };
    // Written into after it left the document's place: the write is taken in as one
    // found there.
    for (Watched &watched : m_watched) {
        const std::optional<FileStamp> stamp = watched.file.stamp();
        const bool judged = watched.stamp == watched.safe || watched.stamp == watched.takenIn;
        if (stamp == watched.stamp && (judged || !quiet(watched)))
            continue;
        if (stamp != watched.stamp)
            watched.changed = moment;
        const Result<Settled> theirs = settle(watched.file);
        if (!theirs.ok()) {
            watched.stamp = stamp;
            continue;
        }
        watched.stamp = theirs->stamp;
        watched.awaited = !theirs->decoded;
        // Caught while it is written: judged once it has been quiet for long.
        if (!theirs->decoded && !quiet(watched) && mayBeMidWrite(theirs->bytes, true))
            continue;
        if (const Result<void> taken
            = absorb(theirs.value(), document, saved, changed, now, watched.document);
            !taken.ok())
            return taken;
        watched.takenIn = theirs->stamp;
        if (theirs->decoded)
            watched.document = m_onDisk.first();
    }
    // Quiet for long, and what it holds safe elsewhere: no write is coming into it.
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        if (it->stamp == it->safe && quiet(*it)) {
            forget(*it);
            it = m_watched.erase(it);
        } else {
            ++it;
        }
    }
    // Those safe elsewhere keep no more names, nor take more room, than the copies kept
    // aside: past that, the oldest let go of theirs, still watched. A program that opened
    // one to write it has written long before ten more saves come.
    qint64 named = 0;
    qsizetype safeNames = 0;
    for (const Watched &watched : m_watched) {
        if (watched.name.isEmpty())
            continue;
        named += watched.stamp ? watched.stamp->size : 0;
        safeNames += watched.stamp == watched.safe ? 1 : 0;
    }
    for (Watched &watched : m_watched) {
        if (named <= StateFile::kKeptBytes && safeNames <= StateFile::kKeptCopies)
            break;
        if (watched.name.isEmpty() || watched.stamp != watched.safe)
            continue;
        named -= watched.stamp ? watched.stamp->size : 0;
        --safeNames;
        forget(watched);
    }
    // Past the most held open, the oldest safe one goes first; one that is not keeps its
    // name for the next start.
    while (m_watched.size() > size_t(kWatchedMost)) {
        auto oldest = std::find_if(m_watched.begin(), m_watched.end(),
            [](const Watched &watched) { return watched.stamp == watched.safe; });
        if (oldest == m_watched.end())
            oldest = m_watched.begin();
        else
            forget(*oldest);
        m_watched.erase(oldest);
    }
    return {};
}

Result<void> DocumentFile::takeInOutsideChanges(
    const SavedState &document, Saved &saved, bool &changed, Instant now)
{
    if (const Result<void> taken = lookAtWatched(document, saved, changed, now); !taken.ok())
        return taken;
    if (m_blocked == Blocked::none && FileStamp::of(m_path) == m_diskStamp)
        return {};
    StateFile::Unread unread;
    Result<StateFile::ReadFile> read = StateFile::read(m_path, &unread);
    m_blocked = blockedBy(unread);
    if (m_blocked != Blocked::none)
        return Failure::fileSystem(blockedFailure(m_path, m_blocked));
    if (unread.missing) {
        m_diskStamp.reset(); // removed: nothing there to keep
        return {};
    }
    // What cannot be read cannot be kept: it is neither moved nor written over.
    if (!read.ok())
        return Failure::fileSystem(read.failure().reason);
    HeldFile held = std::move(read->held);
    const Result<Settled> theirs = settle(held, std::move(read.value()));
    if (!theirs.ok())
        return theirs.failure();
    if (!theirs->decoded && mayBeMidWrite(theirs->bytes, sameFile(theirs->stamp, m_diskStamp))) {
        // Being written in place: the save goes on, and the file it displaces is watched
        // until it is whole, or quiet for long.
        m_diskStamp = theirs->stamp;
        m_diskWhole = false;
        m_diskSafe = false;
        m_heldFile = std::move(held);
        return {};
    }
    if (const Result<void> taken
        = absorb(theirs.value(), document, saved, changed, now, m_diskDocument);
        !taken.ok())
        return taken;
    m_diskStamp = theirs->stamp;
    m_diskWhole = theirs->decoded.has_value();
    m_diskSafe = true;
    if (theirs->decoded)
        m_diskDocument = m_onDisk.first();
    m_heldFile = std::move(held);
    return {};
}

Result<DocumentFile::Settled> DocumentFile::settle(const HeldFile &file,
    std::optional<StateFile::ReadFile> first, std::chrono::milliseconds kQuiet,
    std::chrono::milliseconds kLongest) const
{
    // A program writing in place empties the file first and writes it after: caught in
    // between, it is read again while it keeps changing, as the calendar reader waits for
    // a sync to finish, but only briefly on the window's thread. A file still empty
    // then holds nothing to keep; a later write into it is found by the next save.
    constexpr auto kStep = std::chrono::milliseconds(1);
    const auto start = std::chrono::steady_clock::now();
    auto changed = start;
    bool readAgain = false;
    for (;;) {
        Settled settled;
        if (first) {
            settled.stamp = first->stamp;
            settled.bytes = std::move(first->bytes);
            first.reset();
        } else {
            // Taken before the read: a write after it shows as a change later.
            settled.stamp = file.stamp();
            Result<QByteArray> bytes = file.readAll();
            if (!bytes.ok())
                return bytes.failure();
            settled.bytes = std::move(bytes.value());
        }
        if (m_seams.afterRead)
            m_seams.afterRead(settled.bytes);
        // The stamp shows more than was read: the rest is on its way, with no change of
        // the stamp to wait for.
        const bool behind = settled.stamp && settled.bytes.size() < settled.stamp->size;
        if (!settled.bytes.isEmpty()) {
            if (Result<SavedState> decoded = SavedState::decode(settled.bytes); decoded.ok())
                settled.decoded = std::move(decoded.value());
        }
        if (settled.decoded && !behind)
            return settled;
        // However long that read took, a short one is read again at least once.
        if (behind && !std::exchange(readAgain, true)) {
            std::this_thread::sleep_for(kStep);
            continue;
        }
        for (;;) {
            const auto moment = std::chrono::steady_clock::now();
            if (moment - changed >= kQuiet || moment - start >= kLongest) {
                settled.stamp = standingFor(settled.stamp, settled.bytes);
                return settled;
            }
            std::this_thread::sleep_for(kStep);
            if (file.stamp() != settled.stamp) {
                changed = std::chrono::steady_clock::now();
                break;
            }
            if (behind)
                break;
        }
    }
}

Result<void> DocumentFile::absorb(const Settled &theirs, const SavedState &document, Saved &saved,
    bool &changed, Instant now, const std::optional<OnDisk> &startedFrom)
{
    // An empty file, or one put back as it was, holds nothing to take in.
    if (theirs.bytes.isEmpty())
        return {};
    const SavedState &ours = saved.merged ? *saved.merged : document;
    bool conflicts = true;
    bool merged = false;
    if (theirs.decoded) {
        const Result<QByteArray> own = ours.encode();
        qsizetype next = 0;
        bool first = true;
        bool offeredStart = !startedFrom;
        // Offered first, it wins a tie.
        const DocumentMerge::Bases bases = [&]() -> std::optional<QByteArray> {
            if (!std::exchange(offeredStart, true)) {
                if (Result<QByteArray> start = startedFrom->document->encode(); start.ok())
                    return std::move(start.value());
            }
            if (m_onDisk.isEmpty() && std::exchange(first, false) && !m_firstDocument.isEmpty())
                return m_firstDocument;
            while (next < m_onDisk.size()) {
                const OnDisk &known = m_onDisk.at(next++);
                if (startedFrom && known.id == startedFrom->id)
                    continue;
                if (Result<QByteArray> base = known.document->encode(); base.ok())
                    return std::move(base.value());
            }
            return std::nullopt;
        };
        if (own.ok()) {
            if (const auto result = DocumentMerge::merge(bases, *own, theirs.bytes)) {
                Result<SavedState> decoded = result->changedOurs
                    ? SavedState::decode(result->document)
                    : Result<SavedState>(Failure::decoding(QString()));
                if (!result->changedOurs || decoded.ok()) {
                    merged = true;
                    conflicts = result->conflicts;
                }
                if (result->changedOurs && decoded.ok()) {
                    saved.merged = std::move(decoded.value());
                    changed = true;
                }
            }
        }
        // It was on disk: another program's next document may start from it.
        remember(*theirs.decoded, theirs.bytes.size());
    }
    if (merged && !conflicts)
        return {};
    // Nothing another program wrote is lost: its file is kept whole.
    const Result<QString> kept = StateFile::keepAside(m_path, theirs.bytes, now);
    if (!kept.ok()) {
        return Failure::fileSystem(QStringLiteral("the document another program left in its "
                                                  "place couldn’t be kept aside: ")
            + kept.failure().reason);
    }
    const OutsideChange change = !theirs.decoded ? OutsideChange::unreadable
        : merged                                 ? OutsideChange::conflicting
                                                 : OutsideChange::separate;
    saved.keptAside = KeptAside { kept.value(), change, StateFile::trimKept(m_path, kept.value()) };
    return {};
}

DocumentFile::DraftsLoaded DocumentFile::loadDrafts(Instant now)
{
    DraftsLoaded loaded;
    const QString file = draftsPath(m_path);
    StateFile::Unread unread;
    const Result<StateFile::ReadFile> read = StateFile::read(file, &unread);
    if (unread.missing)
        return loaded;
    // The drafts' file is left alone only when it is not a file to read: one that may not
    // be read is moved aside like a damaged one.
    unread.denied = false;
    m_draftsBlocked = blockedBy(unread);
    if (m_draftsBlocked != Blocked::none) {
        loaded.blocked = m_draftsBlocked;
        return loaded;
    }
    if (read.ok()) {
        if (Result<QMap<Instant, QString>> drafts = JournalDrafts::decode(read->bytes);
            drafts.ok()) {
            loaded.drafts = std::move(drafts.value());
            return loaded;
        }
    }
    // Never overwritten: moved aside where it can be, else left in place untouched.
    loaded.unreadable = true;
    const Result<QString> moved = StateFile::moveAside(file, now);
    if (moved.ok())
        loaded.keptAs = moved.value();
    m_keepUnreadableDrafts = !moved.ok();
    return loaded;
}

Result<void> DocumentFile::saveDrafts(const QMap<Instant, QString> &drafts, Instant now)
{
    const QString file = draftsPath(m_path);
    if (m_draftsBlocked != Blocked::none) {
        HeldFile::Refused refused = HeldFile::Refused::none;
        HeldFile::open(file, &refused);
        m_draftsBlocked = blockedBy(StateFile::Unread { .refused = refused });
        if (m_draftsBlocked != Blocked::none)
            return Failure::fileSystem(blockedFailure(file, m_draftsBlocked));
    }
    if (m_keepUnreadableDrafts) {
        if (!StateFile::moveAside(file, now).ok() && !missing(file))
            return Failure::fileSystem(
                QStringLiteral("the unreadable journal drafts couldn’t be moved aside"));
        m_keepUnreadableDrafts = false;
    }
    if (!drafts.isEmpty())
        return StateFile::write(file, JournalDrafts::encode(drafts), m_seams.folderSync);
    QFile stale(file);
    if (stale.exists() && !stale.remove())
        return Failure::fileSystem(stale.errorString());
    return {};
}

bool DocumentFile::BackOff::failed()
{
    const bool first = !m_pending;
    m_pending = true;
    m_pause = std::clamp(m_pause * 2, 1, kLongestRetryPause);
    m_ticksLeft = m_pause;
    return first;
}

void DocumentFile::BackOff::succeeded()
{
    m_pending = false;
    m_pause = 0;
}

bool DocumentFile::BackOff::due()
{
    return m_pending && --m_ticksLeft <= 0;
}

void DocumentFile::BackOff::soon()
{
    m_pending = true;
    m_pause = 1;
    m_ticksLeft = 1;
}

QString DocumentFile::readDeniedFailure(const QString &file)
{
    return QStringLiteral("no permission to read “%1”; Kelvo saves nothing until it can read it")
        .arg(QDir::toNativeSeparators(file));
}

QString DocumentFile::blockedText(const QString &file, Blocked blocked)
{
    const QString name = QDir::toNativeSeparators(file);
    switch (blocked) {
    case Blocked::folder:
        return QStringLiteral("“%1” is a folder, not a file").arg(name);
    case Blocked::tooLarge:
        return QStringLiteral("“%1” is larger than %2 GB, far more than any Kelvo file holds")
            .arg(name)
            .arg(HeldFile::kLongest >> 30);
    case Blocked::denied:
        return QStringLiteral("“%1” may not be read: no permission").arg(name);
    case Blocked::none:
    case Blocked::notAFile:
        break;
    }
    return QStringLiteral("“%1” is not a regular file").arg(name);
}

QString DocumentFile::blockedFailure(const QString &file, Blocked blocked)
{
    if (blocked == Blocked::denied)
        return readDeniedFailure(file);
    return blockedText(file, blocked)
        + QStringLiteral("; Kelvo saves nothing in its place until it is a file it can read");
}
