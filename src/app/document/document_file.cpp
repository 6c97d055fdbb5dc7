#include "app/document/document_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "app/document/state_file.h"
#include "app/document/state_preload.h"
#include "model/document/document_merge.h"
#include "model/journal/journal_drafts.h"
#include "model/json/json_writer.h"

namespace
{

// The longest pause, in ticks, between two tries of a failed write.
constexpr int kLongestRetryPause = 60;
// How often one save writes again what another program put in place during it.
constexpr int kWriteRounds = 4;

DocumentFile::Blocked blockedBy(bool denied, HeldFile::Refused refused, bool tooLarge)
{
    if (refused == HeldFile::Refused::folder)
        return DocumentFile::Blocked::folder;
    if (refused == HeldFile::Refused::other)
        return DocumentFile::Blocked::notAFile;
    if (tooLarge)
        return DocumentFile::Blocked::tooLarge;
    if (denied)
        return DocumentFile::Blocked::denied;
    return DocumentFile::Blocked::none;
}

DocumentFile::Blocked blockedBy(const StateFile::ReadResult &read)
{
    return blockedBy(read.denied, read.refused, read.tooLarge);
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

QString DocumentFile::draftsPath(const QString &document)
{
    return QFileInfo(document).dir().filePath(QStringLiteral("journal-drafts.json"));
}

DocumentFile::Loaded DocumentFile::load(StatePreload *preload, Instant now)
{
    std::optional<StatePreload::Result> read;
    if (preload && preload->file() == m_path)
        read = preload->take();
    if (!read)
        read = StatePreload::readNow(m_path);
    m_diskStamp = read->stamp;
    Loaded loaded;
    if (read->decoded) {
        loaded.found = Found::read;
        loaded.document = std::move(read->decoded);
        m_heldFile = std::move(read->held);
        return loaded;
    }
    m_blocked = blockedBy(read->denied, read->refused, read->tooLarge);
    if (m_blocked != Blocked::none) {
        // Not a new user's: the data may be there, only not to be read now. It is neither
        // moved nor written over; every try of a save looks again.
        loaded.found = Found::blocked;
        loaded.blocked = m_blocked;
        return loaded;
    }
    if (read->status == StateFile::ReadResult::Status::missing)
        return loaded;
    // Moved aside at once: the first screen already saves, and the user is told where
    // their old data is. Where it cannot move, it stays untouched and the first save
    // tries again before writing.
    loaded.found = Found::damaged;
    loaded.keptAs = StateFile::moveAside(m_path, now);
    if (loaded.keptAs)
        m_diskStamp.reset();
    else
        m_keepUnreadableFile = true;
    return loaded;
}

void DocumentFile::standIn(const SavedState &document)
{
    const Result<QByteArray> encoded = document.encode();
    m_firstDocument = encoded.ok() ? encoded.value() : QByteArray();
}

DocumentFile::Saved DocumentFile::save(const SavedState &document, Instant now)
{
    Saved saved;
    if (m_keepUnreadableFile) {
        // The document that could not be read is the user's only copy of their data:
        // keep it beside the new one instead of replacing it.
        if (!StateFile::moveAside(m_path, now)
            && StateFile::read(m_path).status != StateFile::ReadResult::Status::missing) {
            saved.written = Failure::fileSystem(
                QStringLiteral("the unreadable document couldn’t be moved aside"));
            return saved;
        }
        m_keepUnreadableFile = false;
    }
    saved.written = takeInOutsideChange(document, saved, now);
    if (!saved.written.ok())
        return saved;
    for (int round = 0; round < kWriteRounds; ++round) {
        const SavedState &ours = saved.merged ? *saved.merged : document;
        DurableFile::Options options;
        options.folderSync = m_seams.folderSync;
        options.beforeReplace = m_seams.beforeReplace;
        options.withoutExchange = m_seams.withoutExchange;
        HeldFile displaced;
        options.displaced = &displaced;
        FileStamp written;
        saved.written = StateFile::write(m_path, encoding(ours), options, &written);
        if (!saved.written.ok())
            return saved;
        // What the write displaced is the file last read or written, unless another
        // program put its own in place since the look before the write.
        const std::optional<FileStamp> displacedStamp = displaced.stamp();
        const bool outside = displacedStamp && displacedStamp != m_diskStamp;
        const std::optional<QByteArray> base = outside ? lastDocumentOnDisk() : std::nullopt;
        wrote(written);
        if (!outside)
            return saved;
        const Result<QByteArray> theirs = displaced.readAll();
        if (!theirs.ok())
            return saved;
        Result<Absorbed> taken = absorb(base, ours, *theirs, m_path, now);
        if (!taken.ok()) {
            saved.written = taken.failure();
            return saved;
        }
        Absorbed &absorbed = taken.value();
        if (absorbed.kept)
            saved.keptAside = absorbed.kept;
        if (!absorbed.merged || absorbed.merged->encode() == ours.encode())
            return saved;
        saved.merged = std::move(absorbed.merged);
    }
    return saved;
}

void DocumentFile::wrote(const FileStamp &written)
{
    m_diskStamp = written;
    // Held only when it is the file just written: one put in its place at once is found
    // by the next save, which then has no base to merge from.
    m_heldFile = HeldFile::open(m_path);
    if (m_heldFile.stamp() != written)
        m_heldFile = HeldFile();
    m_firstDocument.clear();
}

Result<void> DocumentFile::takeInOutsideChange(const SavedState &ours, Saved &saved, Instant now)
{
    if (m_blocked == Blocked::none && FileStamp::of(m_path) == m_diskStamp)
        return {};
    StateFile::ReadResult read = StateFile::read(m_path);
    m_blocked = blockedBy(read);
    if (m_blocked != Blocked::none)
        return Failure::fileSystem(blockedFailure(m_path, m_blocked));
    // What cannot be read cannot be kept: it is neither moved nor written over.
    if (read.status == StateFile::ReadResult::Status::unreadable)
        return Failure::fileSystem(read.failure);
    if (read.status == StateFile::ReadResult::Status::missing) {
        m_diskStamp.reset(); // removed: nothing there to keep
        return {};
    }
    Result<Absorbed> taken = absorb(lastDocumentOnDisk(), ours, read.bytes, m_path, now);
    if (!taken.ok())
        return taken.failure();
    saved.merged = std::move(taken.value().merged);
    saved.keptAside = taken.value().kept;
    m_diskStamp = read.stamp;
    m_heldFile = std::move(read.held);
    m_firstDocument.clear();
    return {};
}

Result<DocumentFile::Absorbed> DocumentFile::absorb(const std::optional<QByteArray> &base,
    const SavedState &ours, const QByteArray &theirs, const QString &file, Instant now)
{
    Absorbed absorbed;
    const bool decoded = SavedState::decode(theirs).ok();
    bool conflicts = true;
    if (decoded) {
        const Result<QByteArray> own = ours.encode();
        if (own.ok() && base) {
            if (const auto result = DocumentMerge::merge(*base, *own, theirs)) {
                if (Result<SavedState> merged = SavedState::decode(result->document); merged.ok())
                    absorbed.merged = std::move(merged.value());
                conflicts = result->conflicts;
            }
        }
    }
    if (absorbed.merged && !conflicts)
        return absorbed;
    // Nothing another program wrote is lost: its file is kept whole.
    const Result<QString> kept = StateFile::keepAside(file, theirs, now);
    if (!kept.ok()) {
        return Failure::fileSystem(QStringLiteral("the document another program left in its "
                                                  "place couldn’t be kept aside: ")
            + kept.failure().reason);
    }
    const OutsideChange change = !decoded ? OutsideChange::unreadable
        : absorbed.merged                 ? OutsideChange::conflicting
                                          : OutsideChange::separate;
    absorbed.kept = KeptAside { kept.value(), change };
    return absorbed;
}

std::optional<QByteArray> DocumentFile::lastDocumentOnDisk() const
{
    if (m_heldFile.isOpen()) {
        // Written in place since, it no longer holds what it held.
        if (m_heldFile.stamp() != m_diskStamp)
            return std::nullopt;
        Result<QByteArray> held = m_heldFile.readAll();
        if (!held.ok())
            return std::nullopt;
        return std::move(held.value());
    }
    if (!m_firstDocument.isEmpty())
        return m_firstDocument;
    return std::nullopt;
}

DocumentFile::DraftsLoaded DocumentFile::loadDrafts(Instant now)
{
    DraftsLoaded loaded;
    const QString file = draftsPath(m_path);
    const StateFile::ReadResult read = StateFile::read(file);
    if (read.status == StateFile::ReadResult::Status::missing)
        return loaded;
    m_draftsBlocked = blockedBy(false, read.refused, read.tooLarge);
    if (m_draftsBlocked != Blocked::none) {
        loaded.blocked = m_draftsBlocked;
        return loaded;
    }
    if (read.status == StateFile::ReadResult::Status::read) {
        if (Result<QMap<Instant, QString>> drafts = JournalDrafts::decode(read.bytes);
            drafts.ok()) {
            loaded.drafts = std::move(drafts.value());
            return loaded;
        }
    }
    // Never overwritten: moved aside where it can be, else left in place untouched.
    loaded.unreadable = true;
    loaded.keptAs = StateFile::moveAside(file, now);
    m_keepUnreadableDrafts = !loaded.keptAs;
    return loaded;
}

Result<void> DocumentFile::saveDrafts(const QMap<Instant, QString> &drafts, Instant now)
{
    const QString file = draftsPath(m_path);
    if (m_draftsBlocked != Blocked::none) {
        HeldFile::Refused refused = HeldFile::Refused::none;
        HeldFile::open(file, &refused);
        m_draftsBlocked = blockedBy(false, refused, false);
        if (m_draftsBlocked != Blocked::none)
            return Failure::fileSystem(blockedFailure(file, m_draftsBlocked));
    }
    if (m_keepUnreadableDrafts) {
        if (!StateFile::moveAside(file, now)
            && StateFile::read(file).status != StateFile::ReadResult::Status::missing)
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
