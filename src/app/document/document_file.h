// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/document/displaced_file.h"
#include "app/document/remembered_document.h"
#include "app/document/state_file.h"
#include "model/document/saved_state.h"
#include "model/result.h"
#include "model/time/instant.h"
#include "platform/durable_file.h"
#include "platform/file_stamp.h"
#include "platform/held_file.h"

class StatePreload;

// The state document's side on disk, and the journal drafts' file beside it: what was
// last read or written there (its stamp and the file itself, held open, the base of a
// merge), a file that may not be read or is damaged, and the pause between the tries of
// a failed save. It says what happened; the store decides what the user is told.
class DocumentFile
{
public:
    struct Seams {
        // How a save syncs the folder; empty: the system's.
        DurableFile::FolderSync folderSync;
        // Called as each new file is about to go into place (see `DurableFile::Options`).
        std::function<void()> beforeReplace;
        bool withoutExchange = false;
        // Called with the bytes of each read of a file another program may be writing;
        // tests cut them short, as a FUSE mount hands out less than the size it already
        // reports while a write into the file ends.
        std::function<void(QByteArray &bytes)> afterRead;
        // The clock displaced files' quiet and the remembered documents' age are counted
        // by; empty: the system's steady clock. Tests step it instead of waiting seconds.
        std::function<std::chrono::steady_clock::time_point()> steadyNow;
        // How far behind a file's time must be before its stamp alone tells a write of the
        // same size (a tick of the file system's clock, a jiffy, coarser on some mounts).
        // Tests widen it, so that a save a busy disk holds up still counts as within it.
        std::chrono::milliseconds tick { 50 };
    };

    DocumentFile(QString path, Seams seams);
    // Leaves a displaced file's name on the disk when what it holds may not be safe
    // elsewhere, or was displaced lately (another program may yet write over the document
    // that took it in one made from an earlier read): the next start takes it in.
    ~DocumentFile();
    DocumentFile(const DocumentFile &) = delete;
    DocumentFile &operator=(const DocumentFile &) = delete;

    // "journal-drafts.json" beside the document.
    static QString draftsPath(const QString &document);

    // Another program left a document in place of the one last read or written, kept as
    // `path`: taken in but for what both changed, not combined with Kelvo's own (no common
    // ground is left when the file was written in place), or not a document Kelvo can read.
    enum class OutsideChange { conflicting, separate, unreadable };
    struct KeptAside {
        QString path;
        OutsideChange change = OutsideChange::unreadable;
        // How many such copies are kept beside the document now, this one included
        // (`StateFile::trimKept`).
        qsizetype copies = 1;
        // Found at a start, left by an earlier run that ended before it was taken in.
        bool earlierRun = false;
    };
    // What a launch found in the document's place.
    enum class Found {
        missing,
        read,
        damaged, // not a document: moved aside (`keptAs`), or left where it is for now
        blocked, // there but not to be read (see `Blocked`): left as it is, never written over
    };
    enum class Blocked { none, denied, folder, notAFile, tooLarge };
    struct Loaded {
        Found found = Found::missing;
        std::optional<SavedState> document;
        Blocked blocked = Blocked::none;
        std::optional<QString> keptAs;
        // A displaced file left by a run that ended before the document that took it in
        // was written: taken in now, but for what is kept aside here.
        std::optional<KeptAside> keptAside;
    };
    // Takes the preload's result when it read this file, else reads it now. Without a
    // document read, `standIn` must be told what the application shows instead.
    Loaded load(StatePreload *preload, Instant now);
    // The document shown while no file was written: the base of a merge with a file
    // another program puts in place.
    void standIn(const SavedState &document);

    struct Saved {
        // Success once the document is on disk; else why nothing was written.
        Result<void> written;
        // The document with another program's changes taken in, which is what was written
        // (or is to be, after a failure); none: the one given.
        std::optional<SavedState> merged;
        std::optional<KeptAside> keptAside;
    };
    // What the last save merged when the window's document did not take it in (it
    // changed while the save ran): the document sent, and the one written for it.
    struct Unadopted {
        SavedState sent;
        SavedState merged;
    };
    // Writes `document` in the file's place, taking in what another program put there
    // before or during the write; nothing another program wrote is lost. With
    // `unadopted`, `document` started from its `sent` and what it lacks of `merged` is
    // taken in first (`merged` says so).
    Saved save(const SavedState &document, Instant now,
        const std::optional<Unadopted> &unadopted = std::nullopt);
    // Lets go of the displaced files quiet for `kQuietFor` with what they hold safe
    // elsewhere: their hidden names go. Called at every tick, not only at a save, so that
    // a start lets go of what earlier runs left within its first seconds. Not while a
    // save runs on another thread.
    void forgetQuiet();
    // While on, each save, the one in flight on another thread included, writes once and
    // takes nothing in: another program's file it displaces keeps its hidden name for the
    // next start (or a later save, once quiet). For the last save of a run, bounded in time.
    void hurry(bool on) { m_hurried = on; }
    // Whether the file in place may not be read now, and why; asked from any thread.
    Blocked blocked() const { return m_blocked; }
    // The size of the file last read or written, 0 for none.
    qint64 size() const { return m_diskStamp ? m_diskStamp->size : 0; }

    // What the drafts' file held at launch.
    struct DraftsLoaded {
        QMap<Instant, QString> drafts;
        // Not readable: moved aside to `keptAs`, or left in place (none) and moved before
        // the first write.
        bool unreadable = false;
        std::optional<QString> keptAs;
        // Not a file: left as it is, and no drafts are written over it.
        Blocked blocked = Blocked::none;
    };
    DraftsLoaded loadDrafts(Instant now);
    // Writes the drafts (none: removes the file).
    Result<void> saveDrafts(const QMap<Instant, QString> &drafts, Instant now);

    // The pause between the tries of a failed write, in ticks: it doubles from one tick up
    // to a minute, and a success ends it.
    class BackOff
    {
    public:
        bool pending() const { return m_pending; }
        // Returns whether this failure starts a pending write (not a retry's).
        bool failed();
        void succeeded();
        // Counts one tick; true when a pending write is to be tried again.
        bool due();
        // Tried again at the next tick.
        void soon();

    private:
        bool m_pending = false;
        int m_pause = 0;
        int m_ticksLeft = 0;
    };

    // The description of a failure to read `file`.
    static QString readDeniedFailure(const QString &file);
    static QString blockedFailure(const QString &file, Blocked blocked);
    // "“file” is a folder, not a file" and the like.
    static QString blockedText(const QString &file, Blocked blocked);

    // The documents that were on disk remembered as the bases of a merge: the last few,
    // and more of those on disk within the last seconds (a writer held up between its read
    // and its write may have read any of them while Kelvo saved often).
    static constexpr int kRemembered = 8;
    static constexpr int kRememberedMost = 160;
    static constexpr std::chrono::seconds kRememberedFor { 10 };
    // Past the newest two, no more than documents this large together on disk.
    static constexpr qint64 kRememberedBytes = qint64(256) << 20;
    // A displaced file is watched for a late write into it (a program that opened it
    // before it was displaced may be held up for long) until it has been quiet this long
    // and what it holds is safe elsewhere; one that is still not a whole document then is
    // what it is. At most `kWatchedMost` are held open.
    static constexpr std::chrono::seconds kQuietFor { 4 };
    static constexpr int kWatchedMost = 256;

private:
    // A document that was on disk, as Kelvo read or wrote it, and since when; `id` tells
    // it apart from the others without comparing them.
    struct OnDisk {
        // Shared by every copy: a newer document takes over what they have in common.
        std::shared_ptr<RememberedDocument> document;
        std::chrono::steady_clock::time_point since;
        std::uint64_t id = 0;
        // Its size on disk.
        qint64 bytes = 0;
    };
    // Another program's bytes, read once its write into them looks finished.
    struct Settled {
        QByteArray bytes;
        std::optional<SavedState> decoded;
        // Taken before the bytes were read.
        std::optional<FileStamp> stamp;
    };
    // `first`: the file's bytes and stamp as already read.
    // Read again while it keeps changing, or reads short of the size its stamp shows,
    // until `quiet` passed without a change or `longest` in all.
    Result<Settled> settle(const HeldFile &file,
        std::optional<StateFile::ReadFile> first = std::nullopt,
        std::chrono::milliseconds quiet = std::chrono::milliseconds(20),
        std::chrono::milliseconds longest = std::chrono::milliseconds(150)) const;
    // Takes `theirs` into `saved` (merged with what is to be written; `changed` set when
    // that changed it) or keeps it aside when that would lose anything; fails when it
    // could not be kept.
    // `startedFrom`: what the file held when Kelvo last saw it whole, the likeliest start of
    // theirs.
    Result<void> absorb(const Settled &theirs, const SavedState &document, Saved &saved,
        bool &changed, Instant now, const std::optional<OnDisk> &startedFrom);
    Result<void> takeInOutsideChanges(
        const SavedState &document, Saved &saved, bool &changed, Instant now);
    // What a file held beyond its stamp: a digest of its bytes (none: not taken), and
    // whether its stamp could hide a later write of the same size (taken within a tick of
    // the file's time), so that its bytes tell.
    struct Content {
        std::optional<std::size_t> digest;
        bool racy = false;
    };
    // Whether `file`, its stamp still `stamp`, may hold other bytes than `content` stands
    // for; reads it only while the stamp could hide that, and clears `racy` once past.
    bool changedUnderStamp(
        const HeldFile &file, const std::optional<FileStamp> &stamp, Content &content) const;
    // The file last read or written, as it was before a write displaced it.
    struct Expected {
        std::optional<FileStamp> stamp;
        bool whole = true;
        // What it held is in a document written or a copy kept aside.
        bool safe = true;
        std::optional<OnDisk> document;
        Content content;
    };
    // What came of a file just displaced from the document's place: another program's
    // change taken in, or it is the file last read or written.
    Result<void> takeInDisplaced(HeldFile displaced, QString name, const Expected &expected,
        const SavedState &document, Saved &saved, bool &changed, Instant now);
    // Remembered as the newest: `m_onDisk.first()`.
    void remember(const SavedState &onDisk, qint64 bytes);
    // `document` with what it lacks of `unadopted.merged`; none when that is nothing (or
    // `merged` could not be read with it, and is then kept aside whole, said in `saved`).
    std::optional<SavedState> rebase(
        const SavedState &document, const Unadopted &unadopted, Saved &saved, Instant now);
    // Files lately displaced from the document's place: a program that opened one before
    // (to write it in place) may still be writing into it. One that holds what was not in
    // the document Kelvo last read or wrote whole keeps a hidden name of its own beside the
    // document until it has been quiet for `kQuietFor` with what it holds in a document
    // written ("displaced-" until then, "taken-in-" after), so a crash leaves it for the
    // next start.
    struct Watched {
        HeldFile file;
        QString name; // empty: none could be kept
        // As it was when last read or looked at; its stage is as of this stamp.
        std::optional<FileStamp> stamp;
        std::chrono::steady_clock::time_point changed;
        // What it held when last whole.
        std::optional<OnDisk> document;
        // Its bytes as of `stamp`, should a write keep that stamp.
        Content content;
        // Where it is in its life: what is done with it next follows from this alone.
        DisplacedFile::Stage stage = DisplacedFile::Stage::displaced;
        // Judged as of its stamp: taken in, or safe elsewhere.
        bool judged() const
        {
            return stage == DisplacedFile::Stage::takenIn || stage == DisplacedFile::Stage::safe;
        }
    };
    // Whether what `watched` holds is safe elsewhere and no write came into it since.
    bool safeAndUntouched(Watched &watched) const;
    // Moves `watched` on by `event`, and logs where it is.
    void advance(Watched &watched, DisplacedFile::Event event) const;
    void watch(Watched watched);
    // Moves a displaced file's name to the taken-in one: what it holds is in a document
    // written, and a next start takes in only what it adds.
    void takenInName(Watched &watched) const;
    // Gives `watched` the hidden name `name` where none is; else it keeps its own.
    void giveName(Watched &watched, const QString &name) const;
    // The six characters that tell a displaced file's hidden names apart.
    QString suffixOf(const QString &name) const;
    Result<void> lookAtWatched(
        const SavedState &document, Saved &saved, bool &changed, Instant now);
    // Once the document that took them in is written.
    void keptSafe();
    // Lets go of its hidden name; it may still be watched.
    static void dropName(Watched &watched);
    // Lets go of it: its name, and its place among the watched files.
    static void forget(Watched &watched);
    // Takes in what a run that ended early left under displaced files' names, and
    // watches those files as if just displaced.
    void recover(SavedState &document, Loaded &loaded, Instant now);
    // Takes into `document` what `left`, a file an earlier run left, adds, or changed from
    // `startedFrom`; where it holds a value otherwise it is kept aside whole, unless it was
    // `judged` when first taken in. False when it could not be kept.
    bool takeInLeft(SavedState &document, const Settled &left,
        const std::optional<QByteArray> &startedFrom, bool judged, bool &changed, Loaded &loaded,
        Instant now);
    // A quit leaves beside a displaced file it does not take in the document that file
    // most likely started from (the file last read or written), and the next start takes
    // it in from that (`leftBase`): what both changed is then told from what only Kelvo
    // did, and no copy is kept for values Kelvo changed since.
    void leaveBase(const QString &name, const std::optional<OnDisk> &startedFrom) const;
    std::optional<QByteArray> leftBase(const QString &name) const;
    // Where a start took in more than one file an earlier run left, quiet for long, one
    // copy of the document that holds them all keeps the taken-in name for them, and they
    // let go of theirs: runs cut short one after another would otherwise heap them up,
    // each start taking in every one again.
    void keepOneForAll(
        const SavedState &document, const std::vector<std::optional<FileStamp>> &found);
    // Past as large as the copies kept aside (or as many, of those safe for long), the
    // oldest hidden files whose content is safe elsewhere let go of their names at once.
    void letGoOfOldestNamed();
    // When a file with `stamp` was last written, on the steady clock.
    std::chrono::steady_clock::time_point quietSince(const std::optional<FileStamp> &stamp) const;
    void wrote(const FileStamp &written, std::size_t digest);
    std::chrono::steady_clock::time_point steadyNow() const;

    QString m_path;
    Seams m_seams;
    // The file last read or written, its stamp (none: there was no file) and the file
    // itself, held open, so its inode is not given to another file meanwhile.
    std::optional<FileStamp> m_diskStamp;
    Content m_diskContent;
    HeldFile m_heldFile;
    // Whether that file was a whole document, whether what it held is safe elsewhere (not
    // while another program is writing it), and the last document it held: a program
    // writing it in place started from that one.
    bool m_diskWhole = true;
    bool m_diskSafe = true;
    std::optional<OnDisk> m_diskDocument;
    // The documents that were last on disk, newest first, as Kelvo read or wrote them:
    // another program's document started from one of them, maybe not the newest (it read
    // the file a moment before Kelvo replaced it). Never one Kelvo only held in memory.
    QList<OnDisk> m_onDisk;
    std::uint64_t m_remembered = 0;
    // Without any, the document first shown stands for the file that could not be read.
    QByteArray m_firstDocument;
    std::vector<Watched> m_watched;
    // The file in place may not be read: nothing is written until it can be.
    std::atomic<Blocked> m_blocked = Blocked::none;
    std::atomic<bool> m_hurried = false;
    // The document on disk could not be read: it is moved aside before the first save.
    bool m_keepUnreadableFile = false;
    bool m_keepUnreadableDrafts = false;
    Blocked m_draftsBlocked = Blocked::none;
};
