#include "platform/ical/vdir_event_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUuid>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/durable_file.h"
#include "platform/ical/ical_event_writer.h"
#include "platform/user_defaults.h"

const QString VdirEventStore::kRootKey = QStringLiteral("calendar.root");
const QString VdirEventStore::kAddressesKey = QStringLiteral("calendar.addresses");

namespace
{
// Months the user moves between stay at hand, as the reader keeps them per file.
constexpr qsizetype kWindowsHeld = 4;
} // namespace

// The reading thread: takes one request at a time and leaves its reading for the store.
class VdirEventStore::Worker
{
public:
    Worker(VdirReader::Config config, VdirEventStore *store)
        : m_reader(std::move(config))
        , m_store(store)
        , m_thread([this] { run(); })
    {
    }
    ~Worker()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_cancelled = true;
        m_wake.notify_all();
        m_thread.join();
    }

    void start(quint64 generation, VdirRequest request)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_request = std::pair(generation, std::move(request));
        }
        m_wake.notify_all();
    }

    std::optional<std::pair<quint64, VdirReading>> take()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_reading, std::nullopt);
    }

    void waitForReading()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_reading.has_value(); });
    }

    int parseCount() const { return m_parseCount; }

private:
    void run()
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_request.has_value(); });
            if (m_stopping)
                return;
            auto [generation, request] = std::move(*std::exchange(m_request, std::nullopt));
            lock.unlock();
            VdirReading reading = m_reader.read(request, &m_cancelled);
            m_parseCount = m_reader.parseCount();
            lock.lock();
            m_reading = std::pair(generation, std::move(reading));
            lock.unlock();
            m_done.notify_all();
            QMetaObject::invokeMethod(m_store, &VdirEventStore::collect, Qt::QueuedConnection);
        }
    }

    VdirReader m_reader; // this thread's alone
    VdirEventStore *m_store;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::optional<std::pair<quint64, VdirRequest>> m_request;
    std::optional<std::pair<quint64, VdirReading>> m_reading;
    bool m_stopping = false;
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_parseCount = 0;
    std::thread m_thread; // last: starts once the rest is ready
};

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
{
    VdirReader::Config reader { m_config.root, { m_config.local, {} }, m_config.maxFileBytes,
        m_config.limits };
    for (QString address : std::as_const(m_config.ownAddresses)) {
        if (address.startsWith(u"mailto:", Qt::CaseInsensitive))
            address = address.mid(7);
        reader.context.ownAddresses.insert(address.trimmed().toLower());
    }
    m_worker = std::make_unique<Worker>(std::move(reader), this);
    m_settle.setSingleShot(true);
    m_settle.setInterval(m_config.settleMilliseconds);
    QObject::connect(&m_settle, &QTimer::timeout, this, [this] {
        m_rereadShown = true;
        askRead();
    });
    auto settle = [this] { m_settle.start(); };
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, settle);
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, settle);
}

// The worker goes first: a read under way ends at the next folder.
VdirEventStore::~VdirEventStore()
{
    m_worker.reset();
}

bool VdirEventStore::accessGranted() const
{
    return VdirReader::accessible(m_config.root);
}

bool VdirEventStore::holdsCalendar() const
{
    return VdirReader::holdsCalendar(m_config.root);
}

int VdirEventStore::parseCount() const
{
    return m_worker->parseCount();
}

void VdirEventStore::requestAccess(std::function<void(AccessAnswer)> done)
{
    // Nothing to ask: the folder is there or it is not. Answer on a later turn all the same.
    if (!accessGranted()) {
        QTimer::singleShot(0, this, [done = std::move(done)] { done(AccessAnswer { false, {} }); });
        return;
    }
    m_accessWaiting.append(std::move(done));
    askRead();
}

void VdirEventStore::reopen()
{
    ++m_generation;
    m_next.forget = true;
    askRead();
}

void VdirEventStore::askRead()
{
    m_wanted = true;
    if (m_startPosted)
        return;
    // Every query of one refresh joins the same read.
    m_startPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_startPosted = false;
            startRead();
        },
        Qt::QueuedConnection);
}

void VdirEventStore::startRead()
{
    if (m_inFlight || !m_wanted)
        return;
    m_wanted = false;
    VdirRequest request = std::exchange(m_next, VdirRequest {});
    if (std::exchange(m_rereadShown, false)) {
        for (const VdirWindowReading &held : std::as_const(m_windows)) {
            if (!request.windows.contains(held.window))
                request.windows.append(held.window);
        }
    }
    // A read asked for by no query (a change of the tree) keeps to the calendars last shown.
    if (request.calendarIds.isEmpty())
        request.calendarIds = m_lastIds;
    m_lastIds = request.calendarIds;
    m_inFlight = true;
    m_worker->start(m_generation, std::move(request));
}

void VdirEventStore::settle()
{
    for (;;) {
        startRead();
        if (!m_inFlight)
            return;
        m_worker->waitForReading();
        collect();
    }
}

void VdirEventStore::collect()
{
    std::optional<std::pair<quint64, VdirReading>> finished = m_worker->take();
    if (!finished)
        return;
    m_inFlight = false;
    if (finished->first == m_generation) {
        take(std::move(finished->second));
        const QList<std::function<void(AccessAnswer)>> answers = std::exchange(m_accessWaiting, {});
        for (const auto &done : answers)
            done(AccessAnswer { accessGranted(), {} });
    }
    startRead();
}

void VdirEventStore::take(VdirReading reading)
{
    bool news = !m_listed || reading.folders != m_folders;
    m_listed = true;
    m_folders = std::move(reading.folders);
    QSet<QString> ids;
    for (const VdirFolder &folder : std::as_const(m_folders))
        ids.insert(folder.calendar.id);
    // Skipped files: replaced for the calendars read, dropped for calendars gone.
    QHash<QString, QList<SkippedFile>> skipped = m_skipped;
    skipped.removeIf([&](const auto &entry) {
        return !ids.contains(entry.key()) || reading.calendarIds.contains(entry.key());
    });
    skipped.insert(reading.skipped);
    news = news || skipped != m_skipped;
    m_skipped = std::move(skipped);
    for (VdirWindowReading &window : reading.windows) {
        const auto held = std::find_if(m_windows.begin(), m_windows.end(),
            [&](const VdirWindowReading &w) { return w.window == window.window; });
        VdirWindowReading merged { window.window, {} };
        if (held != m_windows.end()) {
            merged = std::move(*held);
            m_windows.erase(held);
        }
        for (auto it = window.byCalendar.begin(); it != window.byCalendar.end(); ++it) {
            QList<StoreOccurrence> &shown = merged.byCalendar[it.key()];
            news = news || shown != it.value();
            shown = std::move(it.value());
        }
        merged.byCalendar.removeIf([&](const auto &entry) { return !ids.contains(entry.key()); });
        m_windows.append(std::move(merged));
    }
    while (m_windows.size() > kWindowsHeld)
        m_windows.removeFirst();
    watch(reading.watched);
    if (news && m_changed)
        m_changed();
}

void VdirEventStore::watch(const QStringList &folders)
{
    if (folders == m_watched)
        return;
    const QSet<QString> wanted(folders.begin(), folders.end());
    const QSet<QString> current(m_watched.begin(), m_watched.end());
    QStringList gone;
    for (const QString &path : current) {
        if (!wanted.contains(path))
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
    m_watched = folders;
}

QList<StoreCalendar> VdirEventStore::calendars()
{
    // A refresh is when the user expects new folders to show: read the tree again.
    askRead();
    QList<StoreCalendar> result;
    if (!accessGranted())
        return result;
    for (const VdirFolder &folder : std::as_const(m_folders))
        result.append(folder.calendar);
    return result;
}

QList<StoreOccurrence> VdirEventStore::occurrences(
    Instant from, Instant to, const QStringList &calendarIds)
{
    QList<StoreOccurrence> result;
    if (!accessGranted())
        return result;
    const VdirWindow window { from, to };
    if (!m_next.windows.contains(window))
        m_next.windows.append(window);
    const QSet<QString> asked(calendarIds.begin(), calendarIds.end());
    m_next.calendarIds.unite(asked);
    askRead();
    const auto held = std::find_if(m_windows.begin(), m_windows.end(),
        [&](const VdirWindowReading &w) { return w.window == window; });
    if (held == m_windows.end())
        return result;
    // In folder order, as one read of the tree lists them.
    for (const VdirFolder &folder : std::as_const(m_folders)) {
        if (asked.contains(folder.calendar.id))
            result += held->byCalendar.value(folder.calendar.id);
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
    // Only into a calendar the last read found.
    const auto folder = std::find_if(m_folders.begin(), m_folders.end(),
        [&](const VdirFolder &f) { return f.calendar.id == event.calendarId; });
    if (folder == m_folders.end() || !QFileInfo(folder->path).isDir())
        return QStringLiteral("The calendar folder is no longer there.");
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray bytes = composeIcalEvent(event, uid, m_config.clock->now(), m_config.local);
    DurableFile::Options options;
    options.mustNotExist = true;
    options.permissions = newEventPermissions(folder->path);
    const std::optional<QString> failure = DurableFile::write(
        QDir(folder->path).filePath(uid + QStringLiteral(".ics")), bytes, options);
    if (!failure) {
        // The new file shows in every window held.
        m_rereadShown = true;
        askRead();
    }
    return failure;
}

void VdirEventStore::setChangedHandler(std::function<void()> handler)
{
    m_changed = std::move(handler);
}
