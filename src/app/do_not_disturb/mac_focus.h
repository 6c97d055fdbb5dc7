// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "app/do_not_disturb/focus_bridge.h"

class Clock;
class UserDefaults;

// Switches Do Not Disturb on for a focus session and off when it ends, by running two
// user shortcuts ("Kelvo Focus On" with the end time, "Kelvo Focus Off") through a
// shortcuts tool: by default our own runner, which serves executable scripts from
// ~/.config/Quorvel/shortcuts/. Outcomes only reach `status`; callers are never told.
//
// Start and stop jobs run strictly one after another in call order. The tool runs as a
// child process with an argument list (never a shell) and a time limit, so the main
// thread never waits for it and a hung tool cannot stall the chain.
class MacFocus : public QObject, public FocusBridge
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
public:
    struct Config {
        QString tool; // the shortcuts tool executable
        QString tempDir; // where the input file is written
        int timeLimitMs = 30000; // a run that takes longer counts as exit status -1
        std::function<double()> now; // seconds since 2001-01-01 UTC
    };
    using Finished = std::function<void(int exitStatus, const QString &output)>;

    static inline const QString kOnShortcut = QStringLiteral("Kelvo Focus On");
    static inline const QString kOffShortcut = QStringLiteral("Kelvo Focus Off");

    // `defaults` holds `Settings::managedFocus` and outlives the bridge.
    MacFocus(Config config, UserDefaults &defaults, QObject *parent = nullptr);

    // The running application's: its clock and the tool set under "focusShortcutsTool"
    // in `defaults` (default: the runner beside the executable). The shell makes the one
    // bridge of the run from it.
    static Config systemConfig(const UserDefaults &defaults, std::shared_ptr<const Clock> clock);
    static QString defaultTool();

    // What the last check found: whether the tool listed the shortcuts at all, and
    // which of the two it listed.
    struct Finding {
        bool listed = false;
        bool on = false;
        bool off = false;
    };

    bool ready() const { return m_ready; }
    QString status() const { return m_status; }
    const std::optional<Finding> &lastCheck() const { return m_lastCheck; }
    bool managed() const { return m_managed; }
    bool busy() const { return m_running || !m_jobs.empty(); }

    // Runs the tool; `done` gets (exit status, standard output as UTF-8, or "" when not
    // valid UTF-8). A tool that cannot start or exceeds the time limit gives (-1, "").
    void command(const QStringList &arguments, Finished done);

    void check();
    void start(Instant until) override;
    void stop() override;

    // ISO 8601 in UTC with whole seconds and "Z", e.g. "2026-12-14T18:00:00Z".
    static QString isoText(double instant);

signals:
    void readyChanged();
    void statusChanged();
    void jobsFinished(); // the chain ran empty (for tests and the quit path)

private:
    using Job = std::function<void(std::function<void()> done)>;
    void enqueue(Job job);
    void runNext();
    void checkThen(std::function<void()> then);
    void setReady(bool ready);
    void setStatus(const QString &macText);
    void setManaged(bool managed);

    Config m_config;
    UserDefaults &m_defaults;
    bool m_ready = false;
    QString m_status;
    std::optional<Finding> m_lastCheck;
    bool m_managed = false;
    bool m_running = false;
    std::deque<Job> m_jobs;
};
