// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/vdir_event_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QUuid>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/durable_file.h"
#include "platform/ical/ical_event_writer.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"

namespace
{
// Months the user moves between stay at hand, as the reader keeps them per file.
constexpr qsizetype kWindowsHeld = 4;
// Between changes the tree is listed again this often all the same: a folder on a
// network file system changes without the watch hearing of it.
constexpr double kListingSeconds = 60;

// A window is read and held to the end of a whole day of UTC: a window whose end moves
// with the clock (the next seven days) stays the one held all day, instead of being a
// new one to read and announce at every refresh.
VdirWindow heldWindow(Instant from, Instant to)
{
    constexpr double kDay = 86400;
    return { from, Instant { std::ceil(to.seconds / kDay) * kDay } };
}

// As the reader counts an occurrence in a window: one without length at the start counts.
bool overlaps(const StoreOccurrence &occurrence, Instant from, Instant to)
{
    return occurrence.start < to
        && (occurrence.end > from
            || (occurrence.end <= occurrence.start && occurrence.start >= from));
}
} // namespace

// The reading thread: takes one request at a time and leaves its reading for the store.
// Its state is shared with the thread, so a store that goes while one file still holds the
// thread (libical cannot be interrupted) leaves the thread behind instead of waiting.
class VdirEventStore::Worker
{
public:
    Worker(VdirReader::Config config, VdirEventStore *store)
        : m_state(std::make_shared<State>(std::move(config), store))
    {
        std::thread([state = m_state] { run(*state); }).detach();
    }
    ~Worker()
    {
        std::unique_lock lock(m_state->mutex);
        m_state->stopping = true;
        m_state->cancelled = true;
        m_state->wake.notify_all();
        // An idle thread ends at once; a busy one ends after its file, on its own.
        m_state->done.wait_for(lock, kStopWait, [this] { return m_state->ended; });
    }

    void start(quint64 generation, VdirRequest request)
    {
        {
            const std::lock_guard lock(m_state->mutex);
            m_state->request = std::pair(generation, std::move(request));
        }
        m_state->wake.notify_all();
    }

    std::optional<std::pair<quint64, VdirReading>> take()
    {
        const std::lock_guard lock(m_state->mutex);
        return std::exchange(m_state->reading, std::nullopt);
    }

    void waitForReading()
    {
        std::unique_lock lock(m_state->mutex);
        m_state->done.wait(lock, [this] { return m_state->reading.has_value(); });
    }

    int parseCount() const { return m_state->parseCount; }
    int readCount() const { return m_state->readCount; }
    int listCount() const { return m_state->listCount; }
    const VdirWatch &watch() const { return m_state->watch; }

private:
    static constexpr std::chrono::milliseconds kStopWait { 50 };

    struct State {
        State(VdirReader::Config config, VdirEventStore *store)
            : reader(std::move(config))
            , store(store)
        {
        }
        VdirReader reader; // the thread's alone
        VdirWatch watch; // followed by the thread; read by the store
        VdirEventStore *store; // only while not stopping
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable done;
        std::optional<std::pair<quint64, VdirRequest>> request;
        std::optional<std::pair<quint64, VdirReading>> reading;
        bool stopping = false;
        bool ended = false;
        std::atomic<bool> cancelled = false;
        std::atomic<int> parseCount = 0;
        std::atomic<int> readCount = 0;
        std::atomic<int> listCount = 0;
    };

    static void run(State &state)
    {
        std::unique_lock lock(state.mutex);
        for (;;) {
            state.wake.wait(lock, [&] { return state.stopping || state.request.has_value(); });
            if (state.stopping)
                break;
            auto [generation, request] = std::move(*std::exchange(state.request, std::nullopt));
            lock.unlock();
            VdirReading reading = state.reader.read(request, &state.cancelled);
            state.parseCount = state.reader.parseCount();
            state.listCount = state.reader.listCount();
            ++state.readCount;
            state.watch.follow(reading.watched);
            lock.lock();
            if (state.stopping)
                break;
            state.reading = std::pair(generation, std::move(reading));
            state.done.notify_all();
            // Posted under the lock: the store cannot be going yet, and a post it leaves
            // unanswered goes with it.
            QMetaObject::invokeMethod(state.store, &VdirEventStore::collect, Qt::QueuedConnection);
        }
        state.ended = true;
        state.done.notify_all();
    }

    std::shared_ptr<State> m_state;
};

QString VdirEventStore::defaultRoot()
{
    return QDir::homePath() + QStringLiteral("/.calendars");
}

VdirEventStore::Config VdirEventStore::configFrom(
    const UserDefaults &defaults, std::shared_ptr<Clock> clock, Calendar local)
{
    Config config(std::move(clock), std::move(local));
    QString root = defaults.read(Settings::calendarRoot).trimmed();
    if (root.startsWith(u"~/"))
        root = QDir::homePath() + root.mid(1);
    config.root = root.isEmpty() ? defaultRoot() : root;
    for (const QString &address : defaults.read(Settings::calendarAddresses)) {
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
        m_config.limits, m_config.occurrencesPerWindow };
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
        m_listAgain = true;
        askRead();
    });
    if (m_worker->watch().fd() >= 0) {
        m_changes
            = std::make_unique<QSocketNotifier>(m_worker->watch().fd(), QSocketNotifier::Read);
        QObject::connect(m_changes.get(), &QSocketNotifier::activated, this, [this] {
            if (m_worker->watch().drain())
                m_settle.start();
        });
    }
}

// The worker goes first: a read under way ends at the next file, without this waiting.
VdirEventStore::~VdirEventStore()
{
    m_changes.reset();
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

int VdirEventStore::readCount() const
{
    return m_worker->readCount();
}

int VdirEventStore::listCount() const
{
    return m_worker->listCount();
}

void VdirEventStore::requestAccess(std::function<void(AccessAnswer)> done)
{
    // Nothing to ask: the folder is there or it is not. Answer on a later turn all the same.
    if (!accessGranted()) {
        QTimer::singleShot(0, this, [done = std::move(done)] { done(AccessAnswer(false)); });
        return;
    }
    m_accessWaiting.append(std::move(done));
    askRead();
}

void VdirEventStore::reopen()
{
    ++m_generation;
    m_next.forget = true;
    m_listAgain = true;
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
    // A change the event loop has not passed on yet is taken into this read.
    if (m_worker->watch().drain()) {
        m_listAgain = true;
        m_rereadShown = true;
    }
    const Instant now = m_config.clock->now();
    request.listAgain = std::exchange(m_listAgain, false) || m_worker->watch().fd() < 0
        || !m_listedAt || !(now - *m_listedAt < kListingSeconds);
    if (request.listAgain)
        m_listedAt = now;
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
            done(AccessAnswer(accessGranted()));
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
    if (news && m_changed)
        m_changed();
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
    const VdirWindow window = heldWindow(from, to);
    if (!m_next.windows.contains(window))
        m_next.windows.append(window);
    const QSet<QString> asked(calendarIds.begin(), calendarIds.end());
    m_next.calendarIds.unite(asked);
    askRead();
    const auto held = std::find_if(m_windows.begin(), m_windows.end(),
        [&](const VdirWindowReading &w) { return w.window == window; });
    if (held == m_windows.end())
        return result;
    const bool whole = window == VdirWindow { from, to };
    // In folder order, as one read of the tree lists them.
    for (const VdirFolder &folder : std::as_const(m_folders)) {
        if (!asked.contains(folder.calendar.id))
            continue;
        const QList<StoreOccurrence> found = held->byCalendar.value(folder.calendar.id);
        if (whole) {
            result += found;
            continue;
        }
        for (const StoreOccurrence &occurrence : found) {
            if (overlaps(occurrence, from, to))
                result.append(occurrence);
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

Result<void> VdirEventStore::save(const NewStoreEvent &event)
{
    // Only into a calendar the last read found.
    const auto folder = std::find_if(m_folders.begin(), m_folders.end(),
        [&](const VdirFolder &f) { return f.calendar.id == event.calendarId; });
    if (folder == m_folders.end() || !QFileInfo(folder->path).isDir())
        return Failure::service(QStringLiteral("The calendar folder is no longer there."));
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray bytes = composeIcalEvent(event, uid, m_config.clock->now(), m_config.local);
    DurableFile::Options options;
    options.mustNotExist = true;
    options.permissions = newEventPermissions(folder->path);
    const Result<void> written = DurableFile::write(
        QDir(folder->path).filePath(uid + QStringLiteral(".ics")), bytes, options);
    if (!written.ok())
        return written;
    // The new file shows in every window held.
    m_rereadShown = true;
    m_listAgain = true;
    askRead();
    return {};
}

void VdirEventStore::setChangedHandler(std::function<void()> handler)
{
    m_changed = std::move(handler);
}
