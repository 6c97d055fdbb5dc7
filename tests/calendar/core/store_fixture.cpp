// SPDX-License-Identifier: GPL-3.0-or-later
#include "store_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ical/ical_event_file.h"
#include "platform/ical/vdir_event_store.h"
#include "support/fake_clock.h"
#include "support/fake_event_store.h"

namespace
{
// Compares the address with kOwnAddress without regard to case, but requires the status to be
// exactly "DECLINED". The first matching attendee settles the answer; with no match the result is
// false.
bool declinedByMe(const EventSpec &event)
{
    for (const auto &[address, status] : event.attendees) {
        if (address.compare(QLatin1String(StoreFixture::kOwnAddress), Qt::CaseInsensitive) == 0
            && status == u"DECLINED")
            return true;
    }
    return false;
}

// Builds the fake store's lists directly, with no files. Each event becomes a single occurrence,
// which is why recurrence is reported as unsupported.
class FakeFixture final : public StoreFixture
{
public:
    const char *name() const override { return "fake"; }
    EventStore &store() override { return m_store; }
    QString addCalendar(
        const QString &folder, const QString &title, bool writable, const QString &) override
    {
        // The folder name serves as the calendar id and is returned. The colour argument is
        // ignored.
        m_store.calendarList.append({ folder, title, QStringLiteral("local"), writable, 0 });
        return folder;
    }
    void addEvent(const QString &calendarId, const EventSpec &event) override
    {
        // The rrule, exdates and overrides are dropped; only the fields of one occurrence are
        // copied.
        StoreOccurrence occurrence;
        occurrence.calendarId = calendarId;
        occurrence.eventId = event.uid;
        occurrence.title = event.title;
        occurrence.start = event.start;
        occurrence.end = event.end;
        occurrence.allDay = event.allDay;
        occurrence.location = event.location;
        occurrence.cancelled = event.cancelled;
        // The attendee list is reduced to the one flag the occurrence carries.
        occurrence.declinedByUser = declinedByMe(event);
        m_store.occurrenceList.append(occurrence);
    }
    // Both fields are set, so a later access request gets the same answer the test chose.
    void setAccess(bool granted) override { m_store.granted = m_store.grantOnRequest = granted; }
    bool supportsRecurrence() const override { return false; }
    bool supportsReadOnly() const override { return true; }
    QList<EventSpec> savedEvents(const QString &calendarId) override
    {
        QList<EventSpec> result;
        // Reads back what the engine passed to save, keeping only entries for this calendar. The
        // uid is left empty because the fake store's saved record does not carry one.
        for (const NewStoreEvent &saved : std::as_const(m_store.saved)) {
            if (saved.calendarId == calendarId)
                result.append({ {}, saved.title, saved.start, saved.end, saved.allDay,
                    saved.location, {}, {}, {}, false, {} });
        }
        return result;
    }

private:
    FakeEventStore m_store;
};

QString utcText(Instant instant)
{
    // The iCalendar UTC form yyyyMMddTHHmmssZ, with the trailing Z marking UTC.
    return instant.toDateTime().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// All-day events are written as plain dates from the local calendar; timed events are written as
// UTC times. Empty optional fields produce no line.
QStringList eventLines(const EventSpec &event, const Calendar &local)
{
    auto localDate = [&](Instant instant) {
        // Dereferences the optional unchecked, so the instant must be one the local calendar can
        // split into components.
        const Calendar::Components c = *local.components(instant);
        // Zero-padded to 4, 2 and 2 digits, so month 3 is written "03".
        return QStringLiteral("%1%2%3")
            .arg(c.year, 4, 10, QLatin1Char('0'))
            .arg(c.month, 2, 10, QLatin1Char('0'))
            .arg(c.day, 2, 10, QLatin1Char('0'));
    };
    QStringList lines { QStringLiteral("BEGIN:VEVENT") };
    if (!event.uid.isEmpty())
        lines += QStringLiteral("UID:") + event.uid;
    lines += QStringLiteral("DTSTAMP:20250101T000000Z");
    // An absent title writes no SUMMARY line, while an empty one writes "SUMMARY:" with nothing
    // after it.
    if (event.title)
        lines += QStringLiteral("SUMMARY:") + *event.title;
    if (event.allDay) {
        lines += QStringLiteral("DTSTART;VALUE=DATE:") + localDate(event.start);
        lines += QStringLiteral("DTEND;VALUE=DATE:") + localDate(event.end);
    } else {
        lines += QStringLiteral("DTSTART:") + utcText(event.start);
        lines += QStringLiteral("DTEND:") + utcText(event.end);
    }
    if (!event.location.isEmpty())
        lines += QStringLiteral("LOCATION:") + event.location;
    if (!event.rrule.isEmpty())
        lines += QStringLiteral("RRULE:") + event.rrule;
    // Excluded instances are always written as UTC date-times, even for all-day events.
    for (const Instant exdate : event.exdates)
        lines += QStringLiteral("EXDATE:") + utcText(exdate);
    if (event.cancelled)
        lines += QStringLiteral("STATUS:CANCELLED");
    for (const auto &[address, status] : event.attendees)
        lines += QStringLiteral("ATTENDEE;PARTSTAT=%1:mailto:%2").arg(status, address);
    lines += QStringLiteral("END:VEVENT");
    return lines;
}
} // namespace

// The default records a non-fatal test failure and returns an empty id, so a test that uses it on
// the wrong store fails but keeps running.
QString StoreFixture::addCalendarHolding(const QString &, const QByteArray &)
{
    ADD_FAILURE() << name() << " makes no calendar from a file";
    return {};
}

// Writes the master VEVENT, then one VEVENT per override with the same UID. An override takes the
// master's title when it has none of its own, but not the master's location or attendees.
QByteArray icalText(const EventSpec &event, const Calendar &local)
{
    QStringList lines { "BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Kelvo tests//EN" };
    lines += eventLines(event, local);
    for (const OverrideSpec &o : event.overrides) {
        EventSpec moved;
        moved.uid = event.uid;
        moved.title = o.title ? o.title : event.title;
        moved.start = o.start;
        moved.end = o.end;
        moved.cancelled = o.cancelled;
        QStringList extra = eventLines(moved, local);
        // Index 2 falls just after BEGIN:VEVENT and UID, provided the event has a uid.
        extra.insert(2, QStringLiteral("RECURRENCE-ID:") + utcText(o.originalStart));
        lines += extra;
    }
    lines += QStringLiteral("END:VCALENDAR");
    // Lines are joined with CRLF and a final CRLF is added, so the last line is terminated too.
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

namespace
{
// The folder store as the engine's scenarios see it: each query first waits for the read
// it asks for, so a scenario reads as over a store that answers at once, while the reading
// itself still runs on the store's own thread.
class SettledVdirStore final : public EventStore
{
public:
    // Holds only a reference, so the wrapped store must outlive this object. VdirFixture ensures
    // this by declaring m_settled after m_store, which destroys m_settled first.
    explicit SettledVdirStore(VdirEventStore &store)
        : m_store(store)
    {
    }
    bool accessGranted() const override { return m_store.accessGranted(); }
    void requestAccess(std::function<void(AccessAnswer)> done) override
    {
        m_store.requestAccess(std::move(done));
    }
    void reopen() override { m_store.reopen(); }
    // The first call asks the store to read, settle() waits for that read, and the second call
    // returns its result.
    QList<StoreCalendar> calendars() override
    {
        m_store.calendars();
        m_store.settle();
        return m_store.calendars();
    }
    QList<StoreOccurrence> occurrences(
        Instant from, Instant to, const QStringList &calendarIds) override
    {
        // Same pattern as calendars(): ask, wait, then ask again for the range and calendars just
        // read.
        m_store.occurrences(from, to, calendarIds);
        m_store.settle();
        return m_store.occurrences(from, to, calendarIds);
    }
    Result<void> save(const NewStoreEvent &event) override
    {
        // Waits for any read in progress, so the write does not run alongside it.
        m_store.settle();
        return m_store.save(event);
    }
    QString location() const override { return m_store.location(); }
    QHash<QString, QList<SkippedFile>> skippedFiles() const override
    {
        return m_store.skippedFiles();
    }
    bool listed() const override { return m_store.listed(); }
    void setChangedHandler(std::function<void()> handler) override
    {
        m_store.setChangedHandler(std::move(handler));
    }

private:
    VdirEventStore &m_store;
};

class VdirFixture final : public StoreFixture
{
public:
    explicit VdirFixture(const Calendar &local)
        : m_local(local)
    {
        // The store's root lies inside the temporary folder, so each fixture starts empty.
        m_root = QDir(m_dir.path()).filePath(QStringLiteral("calendars"));
        QDir().mkpath(m_root);
        // New events are stamped by a clock that stands still.
        VdirEventStore::Config config(std::make_shared<FakeClock>(), local);
        config.root = m_root;
        // Differs from kOwnAddress only in letter case and the MAILTO: prefix.
        config.ownAddresses = { QStringLiteral("MAILTO:Me@Example.org") };
        config.settleMilliseconds = 10;
        m_store = std::make_unique<VdirEventStore>(config);
        m_settled = std::make_unique<SettledVdirStore>(*m_store);
    }
    // Runs before the members are destroyed, so m_dir still exists and its folders become writable
    // again before QTemporaryDir removes them.
    ~VdirFixture() override
    {
        // Read-only folders would outlive the temporary folder's clean-up.
        QDirIterator it(
            m_dir.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const char *name() const override { return "vdir"; }
    EventStore &store() override { return *m_settled; }
    // Writes the displayname and color files only when given. Without a title the store has no
    // display name file to read.
    QString addCalendar(
        const QString &folder, const QString &title, bool writable, const QString &color) override
    {
        QDir dir(m_root);
        dir.mkpath(folder);
        dir.cd(folder);
        if (!title.isEmpty())
            write(dir.filePath(QStringLiteral("displayname")), title.toUtf8());
        if (!color.isEmpty())
            write(dir.filePath(QStringLiteral("color")), color.toUtf8());
        // Removing write permission comes last, because the displayname and color files could not
        // be written into the folder afterwards.
        if (!writable)
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return folder;
    }
    void addEvent(const QString &calendarId, const EventSpec &event) override
    {
        // Without a uid, the event gets a random file name, so two such events never overwrite
        // each other.
        const QString name
            = event.uid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : event.uid;
        write(QDir(m_root).filePath(calendarId + u'/' + name + QStringLiteral(".ics")),
            icalText(event, m_local));
    }
    // Access is taken away by renaming the root to root.away, so the store finds no folder.
    // Granting only restores it after such a denial.
    void setAccess(bool granted) override
    {
        const QString hidden = m_root + QStringLiteral(".away");
        if (granted)
            QDir().rename(hidden, m_root);
        else
            QDir().rename(m_root, hidden);
    }
    bool supportsRecurrence() const override { return true; }
    // Root ignores folder permissions.
    bool supportsReadOnly() const override { return geteuid() != 0; }
    // Parses every .ics file in the calendar's folder and expands its occurrences over about ±317
    // years. Files that cannot be opened or parsed are skipped without notice.
    QList<EventSpec> savedEvents(const QString &calendarId) override
    {
        QList<EventSpec> result;
        const QDir dir(QDir(m_root).filePath(calendarId));
        IcalReadContext context { m_local, {} };
        for (const QFileInfo &info : dir.entryInfoList({ QStringLiteral("*.ics") }, QDir::Files)) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const std::optional<IcalEventFile> parsed
                = IcalEventFile::parse(file.readAll(), context);
            if (!parsed)
                continue;
            ExpansionBudget budget { 1000 };
            for (const StoreOccurrence &o : parsed->occurrences(Instant { -1e10 }, Instant { 1e10 },
                     calendarId, info.completeBaseName(), ExpansionLimits {}, budget))
                result.append({ o.eventId, o.title, o.start, o.end, o.allDay, o.location, {}, {},
                    {}, false, {} });
        }
        return result;
    }
    QString root() const { return m_root; }

private:
    // Truncates any existing file. If the file cannot be opened, nothing is written and no error
    // is reported.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

    Calendar m_local;
    QTemporaryDir m_dir;
    QString m_root;
    // Declared before m_settled, so it is destroyed after the wrapper that refers to it.
    std::unique_ptr<VdirEventStore> m_store;
    std::unique_ptr<SettledVdirStore> m_settled;
};
} // namespace

// Any kind other than vdir and desktop gets the fake fixture.
std::unique_ptr<StoreFixture> makeStoreFixture(StoreKind kind, const Calendar &local)
{
    if (kind == StoreKind::vdir)
        return std::make_unique<VdirFixture>(local);
    if (kind == StoreKind::desktop)
        return makeDesktopFixture(local);
    return std::make_unique<FakeFixture>();
}
