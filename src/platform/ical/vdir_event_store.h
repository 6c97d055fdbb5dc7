// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

#include "model/time/calendar.h"
#include "platform/clock.h"
#include "platform/event_store.h"
#include "platform/ical/vdir_reader.h"
#include "platform/ical/vdir_watch.h"

class QSocketNotifier;
class UserDefaults;

// The user's calendars as a vdir tree (`VdirReader` says which folders and files count).
// The tree is read on a thread of its own, so no call waits for the disk: a query answers
// from the last read and asks for a new one, and once that read brings something new the
// changed handler is called. Many calendars or a slow disk never hold up the window.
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
        std::shared_ptr<Clock> clock; // stamps new events, times the tree's listings
        QString root;
        QStringList ownAddresses; // the user's e-mail addresses, for declined invitations
        Calendar local; // the zone of all-day and floating times
        qint64 maxFileBytes = 4 * 1024 * 1024; // bigger files are skipped
        ExpansionLimits limits;
        qsizetype occurrencesPerWindow = 5000; // every calendar together
        int settleMilliseconds = 500; // a sync tool rewrites many files at once
    };

    static QString defaultRoot(); // "~/.calendars"
    static Config configFrom(
        const UserDefaults &defaults, std::shared_ptr<Clock> clock, Calendar local);

    explicit VdirEventStore(Config config, QObject *parent = nullptr);
    ~VdirEventStore() override;

    bool accessGranted() const override;
    // Answers once the tree has been read, so a grant comes with the calendars.
    void requestAccess(std::function<void(AccessAnswer)> done) override;
    void reopen() override;
    QList<StoreCalendar> calendars() override;
    QList<StoreOccurrence> occurrences(
        Instant from, Instant to, const QStringList &calendarIds) override;
    Result<void> save(const NewStoreEvent &event) override;
    void setChangedHandler(std::function<void()> handler) override;
    QString location() const override { return m_config.root; }
    QHash<QString, QList<SkippedFile>> skippedFiles() const override { return m_skipped; }
    bool listed() const override { return m_listed; }

    // Whether the tree holds a calendar, read at once: stops at the first one.
    bool holdsCalendar() const;
    // Files read and parsed since creation (measured by tests and benchmarks).
    int parseCount() const;
    // Reads and listings of the tree since creation (measured by tests and benchmarks).
    int readCount() const;
    int listCount() const;
    // Whether a read is asked for or under way.
    bool reading() const { return m_wanted || m_inFlight; }
    // Waits for every read asked for so far and takes in what it found, calling the
    // changed handler as the event loop would. For tools, tests and benchmarks that need
    // the whole tree at once; the application never waits.
    void settle();

private:
    class Worker;

    void askRead();
    void startRead();
    // Takes in a finished read, if there is one.
    void collect();
    void take(VdirReading reading);

    Config m_config;
    std::unique_ptr<Worker> m_worker;

    // What the last reads found.
    bool m_listed = false;
    QList<VdirFolder> m_folders;
    QHash<QString, QList<SkippedFile>> m_skipped;
    QList<VdirWindowReading> m_windows; // most recently read last

    // What the next read is for.
    bool m_wanted = false;
    bool m_startPosted = false;
    bool m_rereadShown = false; // the tree changed: the windows held, too
    bool m_listAgain = true; // the tree changed: list it and look at its files again
    std::optional<Instant> m_listedAt;
    VdirRequest m_next;
    QSet<QString> m_lastIds;
    bool m_inFlight = false;
    quint64 m_generation = 0; // a read begun before the last reopen() is dropped

    QList<std::function<void(AccessAnswer)>> m_accessWaiting;
    std::unique_ptr<QSocketNotifier> m_changes; // the reader's watch of the folders
    QTimer m_settle;
    std::function<void()> m_changed;
};
