// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "app/document/content_digest.h"
#include "app/document/document_file_parts.h"
#include "app/document/state_file.h"
#include "app/document/state_preload.h"
#include "model/diagnostics.h"
#include "model/document/document_merge.h"
#include "model/journal/journal_drafts.h"
#include "model/json/json_writer.h"
#include "model/outside_text.h"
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

// Encoded straight into the file a piece at a time: no copy of the whole document is
// held, and the disk takes the first pieces while the rest are encoded; `digest` takes
// them too.
DurableFile::Producer encoding(const SavedState &document, ContentDigest &digest)
{
    return [&document, &digest](const DurableFile::Sink &sink) -> Result<void> {
        constexpr qsizetype kSavePiece = 512 * 1024;
        QByteArray piece;
        digest = ContentDigest();
        const DurableFile::Sink digested = [&sink, &digest](QByteArrayView bytes) {
            digest.add(bytes);
            return sink(bytes);
        };
        JsonWriter writer(piece, digested, kSavePiece);
        document.write(writer);
        writer.finish();
        if (writer.failed())
            return Failure::decoding(writer.error());
        return {};
    };
}

} // namespace

using namespace DocumentFileParts;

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
        if (safeAndUntouched(watched)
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
    if (const int removed = StateFile::removeStaleTemporaries(m_path); removed > 0)
        qCDebug(lcDocument) << "removed" << removed << "temporaries of writes cut short";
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
    // Not digested as read: a stamp that could hide a write has the file read again.
    m_diskContent = { std::nullopt, racy(read->stamp, m_seams.tick) };
    Loaded loaded;
    if (read->decoded) {
        loaded.found = Found::read;
        remember(*read->decoded, read->stamp ? read->stamp->size : 0);
        m_diskDocument = m_onDisk.first();
        loaded.document = std::move(read->decoded);
        m_heldFile = std::move(read->held);
        if (const UnreadRecords &unread = loaded.document->unread; unread.count() > 0)
            qCWarning(lcDocument).noquote()
                << unread.count() << "records or members could not be read and are kept as they"
                << "came; members:" << unread.members().join(QLatin1String(", "));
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
        ContentDigest digest;
        saved.written = StateFile::write(m_path, encoding(ours, digest), options, &written);
        if (!saved.written.ok())
            return saved;
        const Expected expected { m_diskStamp, m_diskWhole, m_diskSafe, m_diskDocument,
            m_diskContent };
        remember(ours, written.size);
        wrote(written, digest.result());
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
        if (m_hurried)
            return saved;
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

void DocumentFile::wrote(const FileStamp &written, std::size_t digest)
{
    m_diskStamp = written;
    m_diskContent = { digest, racy(written, m_seams.tick) };
    m_diskWhole = true;
    m_diskSafe = true;
    // Held only when it is the file just written: one put in its place at once is found
    // by the next save.
    m_heldFile = HeldFile::open(m_path);
    if (m_heldFile.stamp() != written)
        m_heldFile = HeldFile();
}

Result<void> DocumentFile::takeInOutsideChanges(
    const SavedState &document, Saved &saved, bool &changed, Instant now)
{
    // What is in place goes aside under a hidden name as the write displaces it.
    if (m_hurried && m_blocked == Blocked::none)
        return {};
    if (const Result<void> taken = lookAtWatched(document, saved, changed, now); !taken.ok())
        return taken;
    if (m_blocked == Blocked::none && FileStamp::of(m_path) == m_diskStamp
        && !changedUnderStamp(m_heldFile, m_diskStamp, m_diskContent))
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
        m_diskContent = { ContentDigest::of(theirs->bytes), racy(theirs->stamp, m_seams.tick) };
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
    m_diskContent = { ContentDigest::of(theirs->bytes), racy(theirs->stamp, m_seams.tick) };
    m_diskWhole = theirs->decoded.has_value();
    m_diskSafe = true;
    if (theirs->decoded)
        m_diskDocument = m_onDisk.first();
    m_heldFile = std::move(held);
    return {};
}

bool DocumentFile::changedUnderStamp(
    const HeldFile &file, const std::optional<FileStamp> &stamp, Content &content) const
{
    if (!content.racy)
        return false;
    if (!content.digest)
        return true;
    // Looked at past the tick: a write that could keep the stamp came before this read.
    const bool stillRacy = racy(stamp, m_seams.tick);
    Result<QByteArray> bytes = file.isOpen() ? file.readAll() : Failure::fileSystem(QString());
    if (!file.isOpen()) {
        if (Result<StateFile::ReadFile> read = StateFile::read(m_path); read.ok())
            bytes = std::move(read->bytes);
    }
    if (!bytes.ok() || ContentDigest::of(bytes.value()) != *content.digest)
        return true;
    content.racy = stillRacy;
    return false;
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
    std::optional<std::size_t> confirming;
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
        // Written within the tick: a read that overlapped a write in place of the same size
        // may hold some of each and still decode. The same bytes read again tell it did not.
        if (settled.decoded && !behind) {
            if (!racy(settled.stamp, m_seams.tick))
                return settled;
            const std::size_t digest = ContentDigest::of(settled.bytes);
            if (std::exchange(confirming, digest) == digest
                || std::chrono::steady_clock::now() - start >= kLongest)
                return settled;
            std::this_thread::sleep_for(kStep);
            continue;
        }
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
    QByteArray written; // the document as it is to be written, once merged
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
            // Kelvo never changes a member it does not know: where ours holds another value
            // there than the base, it came from an earlier outside write, and theirs is newer.
            const auto untouched = [](const QString &name) { return !SavedState::knows(name); };
            if (const auto result = DocumentMerge::merge(bases, *own, theirs.bytes, untouched)) {
                Result<SavedState> decoded = result->changedOurs
                    ? SavedState::decode(result->document)
                    : Result<SavedState>(Failure::decoding(QString()));
                if (!result->changedOurs || decoded.ok()) {
                    merged = true;
                    conflicts = result->conflicts;
                    written = result->changedOurs ? result->document : *own;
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
    if (merged && !conflicts) {
        qCDebug(lcDocument) << (saved.merged && changed ? "took in another program's changes"
                                                        : "another program's file adds nothing");
        return {};
    }
    // Where both changed the same thing but theirs holds nothing the document to be written
    // lacks (a record it removed that ours changed, the same values in another order), a
    // copy would only repeat the document, and crowd out copies that hold something.
    if (merged && !DocumentMerge::holdsMore(theirs.bytes, written)) {
        qCDebug(lcDocument) << "another program's document conflicts but adds nothing; no copy";
        return {};
    }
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
    qCWarning(lcDocument).noquote()
        << "another program's document kept aside as"
        << OutsideText::logged(QFileInfo(kept.value()).fileName())
        << (change == OutsideChange::unreadable           ? "(unreadable)"
                   : change == OutsideChange::conflicting ? "(both changed the same thing)"
                                                          : "(not combined)");
    saved.keptAside = KeptAside { kept.value(), change,
        StateFile::trimKept(m_path, kept.value(), [&written](const QByteArray &copy) {
            return !written.isEmpty() && !DocumentMerge::holdsMore(copy, written);
        }) };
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