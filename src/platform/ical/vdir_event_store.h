#pragma once

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "model/calendar.h"
#include "platform/clock.h"
#include "platform/event_store.h"
#include "platform/ical/ical_event_file.h"

class UserDefaults;

// The user's calendars as a vdir tree (the layout vdirsyncer and khal share): every
// folder one or two levels below the root that holds "*.ics" files, a "displayname" or a
// "color" file is a calendar, and every ".ics" file in it holds one event with its
// recurrence overrides. Parsed files are cached by path, size and modification time, so
// an unchanged folder costs one listing and no parsing.
class VdirEventStore final : public QObject, public EventStore
{
    Q_OBJECT

public:
    struct Config {
        Config(std::shared_ptr<Clock> clock, Calendar local)
            : clock(std::move(clock))
            , local(std::move(local))
        {
        }
        std::shared_ptr<Clock> clock; // stamps new events
        QString root;
        QStringList ownAddresses; // the user's e-mail addresses, for declined invitations
        Calendar local; // the zone of all-day and floating times
        qint64 maxFileBytes = 4 * 1024 * 1024; // bigger files are skipped
        ExpansionLimits limits;
        int settleMilliseconds = 500; // a sync tool rewrites many files at once
    };

    // User-defaults keys and the default root.
    static const QString kRootKey; // "calendar.root"
    static const QString kAddressesKey; // "calendar.addresses"
    static QString defaultRoot(); // "~/.calendars"
    static Config configFrom(
        const UserDefaults &defaults, std::shared_ptr<Clock> clock, Calendar local);

    explicit VdirEventStore(Config config, QObject *parent = nullptr);
    ~VdirEventStore() override;

    bool accessGranted() const override;
    void requestAccess(std::function<void(AccessAnswer)> done) override;
    void reopen() override;
    QList<StoreCalendar> calendars() override;
    QList<StoreOccurrence> occurrences(
        Instant from, Instant to, const QStringList &calendarIds) override;
    std::optional<QString> save(const NewStoreEvent &event) override;
    void setChangedHandler(std::function<void()> handler) override;
    QString location() const override { return m_config.root; }

    const QString &root() const { return m_config.root; }
    // Files read and parsed since creation (measured by tests and benchmarks).
    int parseCount() const { return m_parseCount; }

private:
    struct Folder {
        StoreCalendar calendar;
        QString path;
    };
    struct CachedFile {
        qint64 size = -1;
        qint64 modified = 0;
        qint64 changed = 0; // a rename over the file changes this even within one millisecond
        std::optional<IcalEventFile> file; // none: skipped (too big, unreadable, malformed)
        // The last windows asked for, with their occurrences.
        QList<std::pair<std::pair<double, double>, QList<StoreOccurrence>>> windows;
    };

    void scanCalendars();
    void watch(const QStringList &folders);
    // None when the name is no longer a regular file of the folder open as `folderFd`.
    CachedFile *cachedFile(QHash<QString, CachedFile> &folder, int folderFd,
        const QString &folderPath, const QString &name);

    Config m_config;
    IcalReadContext m_context;
    QList<Folder> m_folders;
    bool m_scanned = false;
    QHash<QString, QHash<QString, CachedFile>> m_files; // folder path -> file name -> file
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    std::function<void()> m_changed;
    int m_parseCount = 0;
};
