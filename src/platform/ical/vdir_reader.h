// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <variant>

#include "model/time/instant.h"
#include "platform/event_store.h"
#include "platform/ical/ical_event_file.h"

// A span of time whose occurrences are asked for, [from, to).
struct VdirWindow {
    Instant from;
    Instant to;

    bool operator==(const VdirWindow &) const = default;
};

// One calendar folder of the tree.
struct VdirFolder {
    StoreCalendar calendar;
    QString path;

    bool operator==(const VdirFolder &) const = default;
};

// What one read of the tree asks for: every calendar, and the occurrences in `windows` of
// the calendars named.
struct VdirRequest {
    QList<VdirWindow> windows;
    QSet<QString> calendarIds;
    bool forget = false; // parse every file again
    // List the tree and look at every file again; else the last listing and the files as
    // last seen stand (the tree's watch tells when something changed).
    bool listAgain = true;
};

// The occurrences of each calendar read in one window, each list in file-name order (files
// that ran out of their expansion budget before come last).
struct VdirWindowReading {
    VdirWindow window;
    QHash<QString, QList<StoreOccurrence>> byCalendar;
};

// What one read found.
struct VdirReading {
    QList<VdirFolder> folders; // by path
    QSet<QString> calendarIds; // the calendars whose files were read
    QHash<QString, QList<SkippedFile>> skipped; // of those, each that skipped any
    QList<VdirWindowReading> windows; // as asked
    QStringList watched; // the folders whose changes matter
};

// Reads a vdir tree (the layout vdirsyncer and khal share): every folder one or two
// levels below the root that holds "*.ics" files, a "displayname" or a "color" file is a
// calendar, and every ".ics" file in it holds one event with its recurrence overrides.
// Parsed files are cached by path, size and modification time, so an unchanged tree costs
// one listing and no parsing. Blocking and thread-agnostic: one thread at a time uses it.
class VdirReader
{
public:
    struct Config {
        QString root;
        IcalReadContext context;
        qint64 maxFileBytes = 4 * 1024 * 1024; // bigger files are skipped
        ExpansionLimits limits;
        // Occurrences of one window, every calendar together: showing many more would hold
        // the window's thread for seconds, and keeping them gigabytes.
        qsizetype occurrencesPerWindow = 5000;
    };

    explicit VdirReader(Config config);

    // Whether the root is a folder that can be listed.
    static bool accessible(const QString &root);
    // Whether the tree holds a calendar; stops at the first one found.
    static bool holdsCalendar(const QString &root);

    // Ends early, with what it has, once `cancelled` is set.
    VdirReading read(const VdirRequest &request, const std::atomic<bool> *cancelled = nullptr);

    // Files read and parsed since creation (measured by tests and benchmarks).
    int parseCount() const { return m_parseCount; }
    // Listings of the tree since creation (measured by tests and benchmarks).
    int listCount() const { return m_listCount; }

private:
    struct CachedFile {
        qint64 size = -1;
        qint64 modified = 0;
        qint64 changed = 0; // a rename over the file changes this even within one millisecond
        std::optional<IcalEventFile> file; // none: skipped, for `problem`
        SkippedFile::Reason problem = SkippedFile::Reason::malformed;
        // The last windows asked for, with their occurrences.
        QList<std::pair<VdirWindow, QList<StoreOccurrence>>> windows;
        // Windows it ran out of a whole budget of its own in: not worked out again until
        // the file changes.
        QList<VdirWindow> beyondBudget;
        SkippedFile::Reason beyondReason = SkippedFile::Reason::tooComplex; // why it ran out
        bool slow = false; // ran out of its expansion budget last time
        bool logged = false; // its running out was logged
    };

    // The calendars and the names in each folder, as last listed.
    struct Listing {
        QList<VdirFolder> folders;
        QStringList watched;
        QHash<QString, QStringList> names; // folder path -> the "*.ics" names in it
    };

    struct Pass; // what one read has given so far

    QList<VdirFolder> scanCalendars(QStringList &watched) const;
    // Reads one chosen calendar's files into the pass; slow ones wait for the end of it.
    void readFolder(Pass &pass, const VdirFolder &folder);
    // One file's occurrences in every window of the pass, cached per window; why the file
    // is listed as skipped in this read, none when it showed in every window.
    std::optional<SkippedFile::Reason> expand(Pass &pass, CachedFile &cached, const QString &id,
        const QString &folderPath, const QString &name) const;
    // The reason alone when the name is not a regular file of the folder open as
    // `folderFd` (nothing is cached for it).
    std::variant<CachedFile *, SkippedFile::Reason> cachedFile(QHash<QString, CachedFile> &folder,
        int folderFd, const QString &folderPath, const QString &name);

    Config m_config;
    QHash<QString, QHash<QString, CachedFile>> m_files; // folder path -> file name -> file
    std::optional<Listing> m_listing;
    int m_parseCount = 0;
    int m_listCount = 0;
    qsizetype m_crowdedLogged = 0; // files past their windows' share, as last logged
};
