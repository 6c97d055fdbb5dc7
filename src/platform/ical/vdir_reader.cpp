// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/vdir_reader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <utility>
#include <variant>

#include "model/diagnostics.h"
#include "model/outside_text.h"

namespace
{
constexpr qint64 kMaxNameFileBytes = 4096;
// Windows kept per file: the month grid's and the next seven days', and the months the
// user moves between.
constexpr qsizetype kWindowsPerFile = 4;

// Only a regular file, opened without blocking: a pipe under the name would hold the reader.
QString readSmallText(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat status {
    };
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return QString::fromUtf8(file.read(kMaxNameFileBytes)).section(u'\n', 0, 0).trimmed();
}

std::optional<quint32> parseColor(const QString &text)
{
    // "#RRGGBB", or "#RRGGBBAA" as some servers send it.
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    bool ok = false;
    const quint32 rgb = text.mid(1, 6).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return 0xff000000u | rgb;
}

// "|" joins occurrence identifiers, so it never appears in a calendar's identifier.
QString identifierOf(const QString &relativePath)
{
    QString id = relativePath;
    id.replace(u'%', QStringLiteral("%25"));
    id.replace(u'|', QStringLiteral("%7C"));
    return id;
}

// The log's words for a file that holds no event it could read.
const char *whyUnread(SkippedFile::Reason reason)
{
    switch (reason) {
    case SkippedFile::Reason::empty:
        return "it is empty";
    case SkippedFile::Reason::binary:
        return "it holds bytes that are not text";
    case SkippedFile::Reason::noEvents:
        return "it holds no events";
    case SkippedFile::Reason::tooComplex:
        return "its rules or time zones would take too long to work out";
    case SkippedFile::Reason::tooManyOccurrences:
        return "an event in it repeats too many times";
    case SkippedFile::Reason::unknownTimeZone:
        return "it names a time zone it does not define";
    case SkippedFile::Reason::tooDeeplyNested:
        return "its components are nested too deeply";
    case SkippedFile::Reason::crowded:
        return "the calendars hold more events at once than can be shown";
    default:
        return "it is not an iCalendar file, or none of its events has a start";
    }
}

bool isCalendarFolder(const QDir &dir)
{
    return QFileInfo::exists(dir.filePath(QStringLiteral("displayname")))
        || QFileInfo::exists(dir.filePath(QStringLiteral("color")))
        || QDirIterator(dir.path(), { QStringLiteral("*.ics") }, QDir::Files).hasNext();
}

QFileInfoList subfolders(const QString &path)
{
    return QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder as the file system knows it, whatever path or link leads to it.
std::optional<std::pair<dev_t, ino_t>> identityOf(const QString &path)
{
    struct stat status {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return std::pair { status.st_dev, status.st_ino };
}

// Calls `visit` with each candidate folder, one or two levels down, and the name of the
// account folder it is in; stops when `visit` returns false. A folder is visited once: a
// link to one already listed (`here -> .`, or back to the root) is not followed, and
// folders reached without a link come before those reached through one.
template <typename Visit>
void eachCandidate(const QString &rootPath, QStringList *watched, Visit visit)
{
    struct Candidate {
        QFileInfo info;
        QString parentName;
        bool topLevel = false;
        bool throughLink = false;
    };
    QList<Candidate> candidates;
    for (const QFileInfo &first : subfolders(rootPath)) {
        if (first.fileName().startsWith(u'.'))
            continue;
        // Calendars right below the root belong to no account folder; the root's own name
        // (".calendars") means nothing to the user.
        candidates.append({ first, QStringLiteral("Calendar folder"), true, first.isSymLink() });
        for (const QFileInfo &second : subfolders(first.absoluteFilePath())) {
            if (!second.fileName().startsWith(u'.'))
                candidates.append(
                    { second, first.fileName(), false, first.isSymLink() || second.isSymLink() });
        }
    }
    std::stable_partition(candidates.begin(), candidates.end(),
        [](const Candidate &candidate) { return !candidate.throughLink; });
    std::set<std::pair<dev_t, ino_t>> seen;
    if (const auto root = identityOf(rootPath))
        seen.insert(*root);
    for (const Candidate &candidate : std::as_const(candidates)) {
        const auto identity = identityOf(candidate.info.absoluteFilePath());
        if (identity && !seen.insert(*identity).second)
            continue;
        if (!visit(candidate.info, candidate.parentName))
            return;
        if (watched && candidate.topLevel)
            watched->append(candidate.info.absoluteFilePath());
    }
}
} // namespace

VdirReader::VdirReader(Config config)
    : m_config(std::move(config))
{
}

bool VdirReader::accessible(const QString &root)
{
    const QFileInfo info(root);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

bool VdirReader::holdsCalendar(const QString &root)
{
    if (!accessible(root))
        return false;
    bool found = false;
    eachCandidate(QDir(root).absolutePath(), nullptr, [&](const QFileInfo &info, const QString &) {
        found = isCalendarFolder(QDir(info.absoluteFilePath()));
        return !found;
    });
    return found;
}

QList<VdirFolder> VdirReader::scanCalendars(QStringList &watched) const
{
    QList<VdirFolder> folders;
    const QString rootPath = QDir(m_config.root).absolutePath();
    const QDir root(rootPath);
    watched.append(rootPath);
    eachCandidate(rootPath, &watched, [&](const QFileInfo &info, const QString &parentName) {
        const QDir dir(info.absoluteFilePath());
        if (!isCalendarFolder(dir))
            return true;
        VdirFolder folder;
        folder.path = info.absoluteFilePath();
        folder.calendar.id = identifierOf(root.relativeFilePath(folder.path));
        const QString name = readSmallText(dir.filePath(QStringLiteral("displayname")));
        folder.calendar.title = name.isEmpty() ? info.fileName() : name;
        folder.calendar.source = parentName;
        folder.calendar.writable = info.isWritable();
        folder.calendar.color
            = parseColor(readSmallText(dir.filePath(QStringLiteral("color")))).value_or(0);
        folders.append(folder);
        watched.append(folder.path);
        return true;
    });
    std::sort(folders.begin(), folders.end(),
        [](const VdirFolder &a, const VdirFolder &b) { return a.path < b.path; });
    watched.removeDuplicates();
    return folders;
}

std::variant<VdirReader::CachedFile *, SkippedFile::Reason> VdirReader::cachedFile(
    QHash<QString, CachedFile> &folder, int folderFd, const QString &folderPath,
    const QString &name)
{
    // fstatat() itself: QFileInfo's local-time dates and whole-path lookups cost more than
    // the rest of an unchanged read.
    const QByteArray encoded = QFile::encodeName(name);
    struct stat status {
    };
    if (::fstatat(folderFd, encoded.constData(), &status, 0) != 0) {
        struct stat link {
        };
        if (::fstatat(folderFd, encoded.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(link.st_mode))
            return SkippedFile::Reason::brokenLink;
        return SkippedFile::Reason::unreadable;
    }
    if (!S_ISREG(status.st_mode))
        return SkippedFile::Reason::notAFile;
    CachedFile &cached = folder[name];
    const qint64 modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    const qint64 changed = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    const qint64 size = qint64(status.st_size);
    if (cached.size == size && cached.modified == modified && cached.changed == changed)
        return &cached;
    cached = CachedFile {};
    cached.size = size;
    cached.modified = modified;
    cached.changed = changed;
    const QString path = folderPath + u'/' + name;
    auto skip = [&](SkippedFile::Reason reason, const char *why) {
        cached.problem = reason;
        qCWarning(lcCalendarReader, "Calendar file skipped, %s: %s", why,
            qUtf8Printable(OutsideText::logged(path)));
        return &cached;
    };
    if (size > m_config.maxFileBytes)
        return skip(SkippedFile::Reason::tooLarge, "too large");
    // Opened without blocking and checked again once open: a pipe or a device put in the
    // file's place since the look above must not hold the reader.
    const int fd = ::openat(folderFd, encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return skip(SkippedFile::Reason::unreadable, "unreadable");
    struct stat opened {
    };
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return skip(SkippedFile::Reason::notAFile, "not a file");
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return skip(SkippedFile::Reason::unreadable, "unreadable");
    }
    const QByteArray bytes = file.read(m_config.maxFileBytes + 1);
    if (bytes.size() > m_config.maxFileBytes)
        return skip(SkippedFile::Reason::tooLarge, "too large");
    ++m_parseCount;
    cached.file = IcalEventFile::parse(bytes, m_config.context, &cached.problem);
    if (!cached.file)
        return skip(cached.problem, whyUnread(cached.problem));
    return &cached;
}

// What one read has given so far, every file together.
struct VdirReader::Pass {
    VdirReading reading;
    // Each file expands under its own budget, and all of them under the read's: files
    // that ran out of theirs before go last, so they never hold back the others.
    qint64 readSteps = 0;
    std::chrono::nanoseconds readCpu {};
    struct Deferred {
        QString folderPath;
        QString id;
        QString name;
    };
    QList<Deferred> deferred;
    // Occurrences given in each window so far, every file together.
    QList<qsizetype> shown;
    qsizetype crowdedFiles = 0;
    bool listAgain = false; // the tree was listed again for this read
    const std::atomic<bool> *cancelled = nullptr;

    bool isCancelled() const { return cancelled && cancelled->load(std::memory_order_relaxed); }
};

VdirReading VdirReader::read(const VdirRequest &request, const std::atomic<bool> *cancelled)
{
    Pass pass;
    if (request.forget) {
        m_files.clear();
        m_listing.reset();
    }
    if (!accessible(m_config.root)) {
        m_listing.reset();
        return pass.reading;
    }
    // Between changes the listing stands, and so do the files as last looked at: an idle
    // refresh costs no look at the disk.
    pass.listAgain = request.listAgain || !m_listing;
    if (pass.listAgain) {
        m_listing = Listing {};
        m_listing->folders = scanCalendars(m_listing->watched);
        ++m_listCount;
    }
    pass.cancelled = cancelled;
    VdirReading &reading = pass.reading;
    reading.folders = m_listing->folders;
    reading.watched = m_listing->watched;
    for (const VdirWindow &window : request.windows)
        reading.windows.append({ window, {} });
    pass.readSteps = m_config.limits.stepsPerRead;
    pass.readCpu = std::chrono::milliseconds(m_config.limits.cpuMillisecondsPerRead);
    pass.shown = QList<qsizetype>(reading.windows.size(), 0);
    QSet<QString> present;
    for (const VdirFolder &folder : std::as_const(reading.folders)) {
        present.insert(folder.path);
        if (!request.calendarIds.contains(folder.calendar.id))
            continue;
        if (pass.isCancelled())
            break;
        readFolder(pass, folder);
    }
    for (const Pass::Deferred &late : std::as_const(pass.deferred)) {
        if (pass.isCancelled())
            break;
        CachedFile &cached = m_files[late.folderPath][late.name];
        if (const auto reason = expand(pass, cached, late.id, late.folderPath, late.name))
            reading.skipped[late.id].append({ late.name, *reason });
    }
    // Counted, not named: thousands of files would fill the log.
    if (pass.crowdedFiles > 0 && pass.crowdedFiles != m_crowdedLogged)
        qCWarning(lcCalendarReader,
            "%lld calendar files left out, the calendars hold more events at once than can be "
            "shown",
            qlonglong(pass.crowdedFiles));
    m_crowdedLogged = pass.crowdedFiles;
    // And folders.
    m_files.removeIf([&](const auto &entry) { return !present.contains(entry.key()); });
    return reading;
}

void VdirReader::readFolder(Pass &pass, const VdirFolder &folder)
{
    VdirReading &reading = pass.reading;
    const QString &id = folder.calendar.id;
    const int folderFd
        = ::open(QFile::encodeName(folder.path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    reading.calendarIds.insert(id);
    for (VdirWindowReading &window : reading.windows)
        window.byCalendar.insert(id, {});
    QHash<QString, CachedFile> &files = m_files[folder.path];
    auto listed = m_listing->names.find(folder.path);
    const bool listFolder = pass.listAgain || listed == m_listing->names.end();
    if (listFolder) {
        // Every entry by the name, so a folder or a broken link there is listed as
        // skipped.
        listed = m_listing->names.insert(folder.path,
            QDir(folder.path)
                .entryList({ QStringLiteral("*.ics") },
                    QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name));
    }
    const QStringList names = *listed;
    QList<SkippedFile> skipped;
    for (const QString &name : names) {
        if (pass.isCancelled())
            break;
        CachedFile *cached = nullptr;
        if (!listFolder) {
            const auto seen = files.find(name);
            if (seen != files.end())
                cached = &*seen;
        }
        if (!cached) {
            const auto looked = cachedFile(files, folderFd, folder.path, name);
            if (const auto *reason = std::get_if<SkippedFile::Reason>(&looked)) {
                skipped.append({ name, *reason });
                continue;
            }
            cached = std::get<CachedFile *>(looked);
        }
        if (!cached->file) {
            skipped.append({ name, cached->problem });
            continue;
        }
        if (cached->slow) {
            pass.deferred.append({ folder.path, id, name });
            continue;
        }
        if (const auto reason = expand(pass, *cached, id, folder.path, name))
            skipped.append({ name, *reason });
    }
    ::close(folderFd);
    if (!skipped.isEmpty())
        reading.skipped.insert(id, skipped);
    // Forget files that went away.
    if (files.size() > names.size()) {
        const QSet<QString> kept(names.begin(), names.end());
        files.removeIf([&](const auto &entry) { return !kept.contains(entry.key()); });
    }
}

// A file that ran out of its budget in a window shows nothing partial there and keeps
// nothing of it; the first one past the window's share of occurrences shows none there,
// and the files after it are not worked out for it at all.
std::optional<SkippedFile::Reason> VdirReader::expand(Pass &pass, CachedFile &cached,
    const QString &id, const QString &folderPath, const QString &name) const
{
    VdirReading &reading = pass.reading;
    std::optional<SkippedFile::Reason> shortfall;
    bool ownFault = false;
    bool crowded = false;
    for (qsizetype w = 0; w < reading.windows.size(); ++w) {
        VdirWindowReading &window = reading.windows[w];
        const qsizetype room = m_config.occurrencesPerWindow - pass.shown[w];
        if (room <= 0) {
            crowded = true;
            continue;
        }
        const auto hit = std::find_if(cached.windows.begin(), cached.windows.end(),
            [&](const auto &entry) { return entry.first == window.window; });
        if (hit != cached.windows.end()) {
            if (hit->second.size() > room) {
                crowded = true;
                pass.shown[w] = m_config.occurrencesPerWindow;
                continue;
            }
            window.byCalendar[id] += hit->second;
            pass.shown[w] += hit->second.size();
            continue;
        }
        if (cached.beyondBudget.contains(window.window)) {
            shortfall = cached.beyondReason;
            continue;
        }
        ExpansionBudget budget = ExpansionBudget::of(m_config.limits);
        const bool ownBudget = pass.readSteps >= budget.stepsLeft && pass.readCpu >= budget.cpuLeft;
        budget.stepsLeft = std::min(budget.stepsLeft, pass.readSteps);
        budget.cpuLeft = std::min(budget.cpuLeft, pass.readCpu);
        const ExpansionBudget given = budget;
        QList<StoreOccurrence> found = cached.file->occurrences(
            window.window.from, window.window.to, id, name.chopped(4), m_config.limits, budget);
        pass.readSteps -= given.stepsLeft - budget.stepsLeft;
        pass.readCpu -= given.cpuLeft - budget.cpuLeft;
        if (budget.ranOut) {
            shortfall = budget.shortfall;
            if (ownBudget) {
                ownFault = true;
                if (cached.beyondBudget.size() >= kWindowsPerFile)
                    cached.beyondBudget.removeFirst();
                cached.beyondBudget.append(window.window);
                cached.beyondReason = budget.shortfall;
            }
            continue;
        }
        // Not kept either: the memory the share saves would go to the file's cache.
        if (found.size() > room) {
            crowded = true;
            pass.shown[w] = m_config.occurrencesPerWindow;
            continue;
        }
        if (cached.windows.size() >= kWindowsPerFile)
            cached.windows.removeFirst();
        cached.windows.append({ window.window, found });
        window.byCalendar[id] += found;
        pass.shown[w] += found.size();
    }
    // Only a file that ran out of a whole budget of its own is slow; one the read's left
    // too little for is not. A slow file stays slow until it completes.
    cached.slow = ownFault || (cached.slow && shortfall);
    if (!shortfall && !crowded)
        return std::nullopt;
    if (!shortfall) {
        ++pass.crowdedFiles;
        return SkippedFile::Reason::crowded;
    }
    // Once for the file as it is: a read of thousands of files would repeat it at every
    // refresh.
    if (!std::exchange(cached.logged, true))
        qCWarning(lcCalendarReader, "Calendar file skipped for now, %s: %s", whyUnread(*shortfall),
            qUtf8Printable(OutsideText::logged(folderPath + u'/' + name)));
    return shortfall;
}
