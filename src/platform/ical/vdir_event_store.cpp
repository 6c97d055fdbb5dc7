#include "platform/ical/vdir_event_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/durable_file.h"
#include "platform/ical/ical_event_writer.h"
#include "platform/user_defaults.h"

const QString VdirEventStore::kRootKey = QStringLiteral("calendar.root");
const QString VdirEventStore::kAddressesKey = QStringLiteral("calendar.addresses");

namespace
{
constexpr qint64 kMaxNameFileBytes = 4096;

QString readSmallText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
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
} // namespace

QString VdirEventStore::defaultRoot()
{
    return QDir::homePath() + QStringLiteral("/.calendars");
}

VdirEventStore::Config VdirEventStore::configFrom(
    const UserDefaults &defaults, std::shared_ptr<Clock> clock, Calendar local)
{
    Config config(std::move(clock), std::move(local));
    QString root = defaults.value(kRootKey).toString().trimmed();
    if (root.startsWith(u"~/"))
        root = QDir::homePath() + root.mid(1);
    config.root = root.isEmpty() ? defaultRoot() : root;
    for (const QString &address : defaults.value(kAddressesKey).toStringList()) {
        if (!address.trimmed().isEmpty())
            config.ownAddresses.append(address.trimmed());
    }
    return config;
}

VdirEventStore::VdirEventStore(Config config, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_context { m_config.local, {} }
{
    for (QString address : std::as_const(m_config.ownAddresses)) {
        if (address.startsWith(u"mailto:", Qt::CaseInsensitive))
            address = address.mid(7);
        m_context.ownAddresses.insert(address.trimmed().toLower());
    }
    m_settle.setSingleShot(true);
    m_settle.setInterval(m_config.settleMilliseconds);
    QObject::connect(&m_settle, &QTimer::timeout, this, [this] {
        m_scanned = false;
        if (m_changed)
            m_changed();
    });
    auto settle = [this] { m_settle.start(); };
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, settle);
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, settle);
}

VdirEventStore::~VdirEventStore() = default;

bool VdirEventStore::accessGranted() const
{
    const QFileInfo root(m_config.root);
    return root.isDir() && root.isReadable() && root.isExecutable();
}

void VdirEventStore::requestAccess(std::function<void(AccessAnswer)> done)
{
    // Nothing to ask: the folder is there or it is not. Answer on a later turn all the same.
    QTimer::singleShot(0, this, [this, done = std::move(done)] {
        AccessAnswer answer;
        answer.granted = accessGranted();
        done(answer);
    });
}

void VdirEventStore::reopen()
{
    m_scanned = false;
    m_folders.clear();
    m_files.clear();
}

void VdirEventStore::scanCalendars()
{
    m_folders.clear();
    QStringList watched;
    if (!accessGranted()) {
        watch(watched);
        return;
    }
    const QString rootPath = QDir(m_config.root).absolutePath();
    const QDir root(rootPath);
    watched.append(rootPath);
    auto consider = [&](const QFileInfo &info, const QString &parentName) {
        if (info.fileName().startsWith(u'.'))
            return;
        const QDir dir(info.absoluteFilePath());
        if (!isCalendarFolder(dir))
            return;
        Folder folder;
        folder.path = info.absoluteFilePath();
        const QString relative = root.relativeFilePath(folder.path);
        folder.calendar.id = identifierOf(relative);
        const QString name = readSmallText(dir.filePath(QStringLiteral("displayname")));
        folder.calendar.title = name.isEmpty() ? info.fileName() : name;
        folder.calendar.source = parentName;
        folder.calendar.writable = info.isWritable();
        folder.calendar.color
            = parseColor(readSmallText(dir.filePath(QStringLiteral("color")))).value_or(0);
        m_folders.append(folder);
        watched.append(folder.path);
    };
    for (const QFileInfo &first : subfolders(rootPath)) {
        if (first.fileName().startsWith(u'.'))
            continue;
        // Calendars right below the root belong to no account folder; the root's own name
        // (".calendars") means nothing to the user.
        consider(first, QStringLiteral("Calendar folder"));
        watched.append(first.absoluteFilePath());
        for (const QFileInfo &second : subfolders(first.absoluteFilePath()))
            consider(second, first.fileName());
    }
    std::sort(m_folders.begin(), m_folders.end(),
        [](const Folder &a, const Folder &b) { return a.path < b.path; });
    watched.removeDuplicates();
    watch(watched);
    m_scanned = true;
}

void VdirEventStore::watch(const QStringList &folders)
{
    const QStringList current = m_watcher.directories();
    QStringList gone;
    for (const QString &path : current) {
        if (!folders.contains(path))
            gone.append(path);
    }
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const QString &path : folders) {
        if (!current.contains(path))
            added.append(path);
    }
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

QList<StoreCalendar> VdirEventStore::calendars()
{
    // Re-read on every call: a refresh is when the user expects new folders to show.
    scanCalendars();
    QList<StoreCalendar> result;
    for (const Folder &folder : std::as_const(m_folders))
        result.append(folder.calendar);
    return result;
}

VdirEventStore::CachedFile *VdirEventStore::cachedFile(QHash<QString, CachedFile> &folder,
    int folderFd, const QString &folderPath, const QString &name)
{
    // fstatat() itself: QFileInfo's local-time dates and whole-path lookups cost more than
    // the rest of an unchanged refresh.
    struct stat status {
    };
    if (::fstatat(folderFd, QFile::encodeName(name).constData(), &status, 0) != 0
        || !S_ISREG(status.st_mode))
        return nullptr;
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
    if (size > m_config.maxFileBytes) {
        qWarning("Calendar file skipped, larger than %lld bytes: %s",
            static_cast<long long>(m_config.maxFileBytes), qUtf8Printable(path));
        return &cached;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return &cached;
    const QByteArray bytes = file.read(m_config.maxFileBytes + 1);
    if (bytes.size() > m_config.maxFileBytes)
        return &cached;
    ++m_parseCount;
    cached.file = IcalEventFile::parse(bytes, m_context);
    if (!cached.file)
        qWarning("Calendar file skipped, not a readable event: %s", qUtf8Printable(path));
    return &cached;
}

QList<StoreOccurrence> VdirEventStore::occurrences(
    Instant from, Instant to, const QStringList &calendarIds)
{
    QList<StoreOccurrence> result;
    if (!accessGranted())
        return result;
    if (!m_scanned)
        scanCalendars();
    ExpansionBudget budget { m_config.limits.stepsPerQuery,
        std::chrono::milliseconds(m_config.limits.millisecondsPerQuery) };
    const std::pair<double, double> window { from.seconds, to.seconds };
    for (const Folder &folder : std::as_const(m_folders)) {
        if (!calendarIds.contains(folder.calendar.id))
            continue;
        const int folderFd = ::open(
            QFile::encodeName(folder.path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            continue;
        QHash<QString, CachedFile> &files = m_files[folder.path];
        const QStringList names
            = QDir(folder.path).entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name);
        for (const QString &name : names) {
            CachedFile *cached = cachedFile(files, folderFd, folder.path, name);
            if (!cached || !cached->file)
                continue;
            const auto hit = std::find_if(cached->windows.begin(), cached->windows.end(),
                [&](const auto &entry) { return entry.first == window; });
            if (hit != cached->windows.end()) {
                result += hit->second;
                continue;
            }
            QList<StoreOccurrence> found = cached->file->occurrences(
                from, to, folder.calendar.id, name.chopped(4), m_config.limits, budget);
            if (cached->windows.size() >= 4)
                cached->windows.removeFirst();
            cached->windows.append({ window, found });
            result += found;
        }
        ::close(folderFd);
        // Forget files that went away.
        if (files.size() > names.size()) {
            const QSet<QString> present(names.begin(), names.end());
            files.removeIf([&](const auto &entry) { return !present.contains(entry.key()); });
        }
    }
    return result;
}

namespace
{
// A new event is as private as the calendar's own files: the client that made the folder
// decides who may read it. Only the read and write bits carry over; with no file to copy
// from, the owner alone.
QFileDevice::Permissions newEventPermissions(const QString &folderPath)
{
    constexpr QFileDevice::Permissions kReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
    QDirIterator files(folderPath, { QStringLiteral("*.ics") }, QDir::Files);
    if (files.hasNext()) {
        const QFileDevice::Permissions existing = QFileInfo(files.next()).permissions();
        if (existing & QFileDevice::ReadOwner)
            return (existing & kReadWrite) | QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    }
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}
} // namespace

std::optional<QString> VdirEventStore::save(const NewStoreEvent &event)
{
    if (!m_scanned)
        scanCalendars();
    const auto folder = std::find_if(m_folders.begin(), m_folders.end(),
        [&](const Folder &f) { return f.calendar.id == event.calendarId; });
    if (folder == m_folders.end())
        return QStringLiteral("The calendar folder is no longer there.");
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray bytes = composeIcalEvent(event, uid, m_config.clock->now(), m_config.local);
    DurableFile::Options options;
    options.mustNotExist = true;
    options.permissions = newEventPermissions(folder->path);
    return DurableFile::write(
        QDir(folder->path).filePath(uid + QStringLiteral(".ics")), bytes, options);
}

void VdirEventStore::setChangedHandler(std::function<void()> handler)
{
    m_changed = std::move(handler);
}
