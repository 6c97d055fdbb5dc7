// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/do_not_disturb/mac_focus.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/clock.h"
#include "platform/durable_file.h"
#include "platform/installation.h"
#include "platform/platform_texts.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"

namespace
{

// Added to a count of seconds since 2001 in isoText to give Unix seconds.
constexpr double kUnixOf2001 = 978307200.0;
// Enough for any list of names; a tool that prints more is not listened to.
constexpr qsizetype kOutputLimit = 1 << 20;

// A stateless decoder carries nothing between calls, and any invalid sequence marks an error; the
// result is then empty, so invalid output and no output look alike to the caller.
QString decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

} // namespace

MacFocus::MacFocus(Config config, UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_defaults(defaults)
    , m_status(PlatformTexts::adapted(
          QStringLiteral("Connect Apple Shortcuts to turn on macOS Focus during a session.")))
{
    // Read back from the defaults, so a Focus an earlier run switched on can still be switched off
    // by stop() in this one.
    m_managed = m_defaults.read(Settings::managedFocus);
}

QString MacFocus::defaultTool()
{
    return Installation::helperProgram(
        QCoreApplication::applicationFilePath(), QStringLiteral("kelvo-shortcuts"));
}

MacFocus::Config MacFocus::systemConfig(
    const UserDefaults &defaults, std::shared_ptr<const Clock> clock)
{
    Config config;
    const QString tool = defaults.read(Settings::focusShortcutsTool);
    // Only an absolute path to an executable file replaces the bundled runner.
    const QFileInfo info(tool);
    // Anything else, an empty setting included, falls back to the runner beside the executable.
    config.tool = info.isAbsolute() && info.isFile() && info.isExecutable() ? tool : defaultTool();
    config.tempDir = QDir::tempPath();
    // The clock is moved into the lambda, which keeps it alive as long as the config lives.
    config.now = [clock = std::move(clock)] { return clock->now().seconds; };
    return config;
}

QString MacFocus::isoText(double instant)
{
    // Example: instant 0.5 gives floor(978307200.5) = 978307200, printed as 2001-01-01T00:00:00Z.
    double unix = std::floor(instant + kUnixOf2001);
    // QDateTime's range covers years -292 million to +292 million; stay well inside.
    constexpr double kLimit = 1.0e15;
    // NaN prints the Unix epoch; infinities and huge values clamp to ±1e15, so the qint64
    // conversion cannot overflow.
    unix = std::isnan(unix) ? 0.0 : std::clamp(unix, -kLimit, kLimit);
    return QDateTime::fromSecsSinceEpoch(qint64(unix), Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

void MacFocus::command(const QStringList &arguments, Finished done)
{
    // The timer is parented to the process, so freeing the process also frees the timer.
    auto *process = new QProcess(this);
    auto *limit = new QTimer(process);
    auto output = std::make_shared<QByteArray>();
    // Shared by the finished, error and timeout paths, so `done` runs at most once: after a
    // timeout, the `finished` that follows the kill is ignored.
    auto settled = std::make_shared<bool>(false);
    auto finish = [done, settled, limit](int exitStatus, const QString &text) {
        if (*settled)
            return;
        *settled = true;
        limit->stop();
        done(exitStatus, text);
    };
    auto collect = [process, output] {
        const QByteArray chunk = process->readAllStandardOutput();
        // Output past the limit is still read but dropped, so the pipe keeps draining while memory
        // stays bounded; with 10 bytes of room left, a 100-byte chunk adds only 10.
        if (output->size() < kOutputLimit)
            output->append(chunk.left(kOutputLimit - output->size()));
    };

    process->setProgram(m_config.tool);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::readyReadStandardOutput, process, collect);
    connect(process, &QProcess::finished, this,
        [process, output, finish, collect](int code, QProcess::ExitStatus how) {
            // Picks up whatever is left in the pipe before the outcome is decided.
            collect();
            // A crash reports (-1, "") even if the tool printed something.
            if (how == QProcess::NormalExit)
                finish(code, decodeUtf8(*output));
            else
                finish(-1, QString());
            process->deleteLater();
        });
    connect(
        process, &QProcess::errorOccurred, this, [process, finish](QProcess::ProcessError error) {
            // Only a failed start is handled here: the process never ran, so no `finished` follows
            // to report and free it.
            if (error == QProcess::FailedToStart) {
                finish(-1, QString());
                process->deleteLater();
            }
        });
    limit->setSingleShot(true);
    limit->setInterval(m_config.timeLimitMs);
    connect(limit, &QTimer::timeout, process, [process, finish] {
        finish(-1, QString());
        // `finish` runs before the kill, so the timeout is the outcome reported.
        process->kill(); // `finished` follows and frees the process
    });
    limit->start();
    process->start();
}

void MacFocus::checkThen(std::function<void()> then)
{
    command({ QStringLiteral("list") }, [this, then](int exitStatus, const QString &output) {
        // Lines exactly as printed: a name with a trailing space or "\r" is another name.
        const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // A nonzero exit means no list was read, so both shortcuts count as missing.
        const bool listed = exitStatus == 0;
        m_lastCheck = Finding { listed, listed && lines.contains(kOnShortcut),
            listed && lines.contains(kOffShortcut) };
        const bool ready = m_lastCheck->on && m_lastCheck->off;
        setReady(ready);
        setStatus(ready ? QStringLiteral("macOS Focus is connected.")
                        : QStringLiteral("One-time setup needed: add Kelvo Focus On and Kelvo "
                                         "Focus Off in Apple Shortcuts."));
        // Runs after ready and status are set, so a start continuing here sees this check's
        // result.
        if (then)
            then();
    });
}

void MacFocus::check()
{
    // Runs at once, outside the job queue, so it can overlap a queued start or stop.
    checkThen(nullptr);
}

void MacFocus::start(Instant end)
{
    const double until = end.seconds;
    enqueue([this, until](std::function<void()> done) {
        // Each start checks the list again first, so a shortcut removed since the last check stops
        // it.
        checkThen([this, until, done] {
            // An end already past, or NaN (which fails the `>` test), skips the run; done() is
            // still called so the queue moves on.
            if (!m_ready || !(until > m_config.now())) {
                done();
                return;
            }
            const QString path
                = QDir(m_config.tempDir)
                      .filePath(QStringLiteral("kelvo-focus-")
                          + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                          + QStringLiteral(".txt"));
            DurableFile::Options once;
            once.mustNotExist = true; // a fresh name; never replace what is there
            // The system's temporary folder is used as it is, never created.
            if (!QFileInfo(m_config.tempDir).isDir()
                || !DurableFile::write(path, isoText(until).toUtf8(), once).ok()) {
                setStatus(QStringLiteral(
                    "Couldn’t connect macOS Focus. Your Kelvo timer is still running."));
                QFile::remove(path);
                done();
                return;
            }
            // The end time reaches the shortcut only as ISO text in the file; the file is removed
            // however the run ends.
            command({ QStringLiteral("run"), kOnShortcut, QStringLiteral("--input-path"), path },
                [this, path, done](int exitStatus, const QString &) {
                    if (exitStatus == 0) {
                        // Recorded only on success and kept in the defaults, so stop() knows to
                        // switch off.
                        setManaged(true);
                        setStatus(QStringLiteral("macOS Focus is on for this session."));
                    } else {
                        setStatus(QStringLiteral("Couldn’t turn on macOS Focus. Check the "
                                                 "shortcut in Apple Shortcuts."));
                    }
                    QFile::remove(path);
                    done();
                });
        });
    });
}

void MacFocus::stop()
{
    enqueue([this](std::function<void()> done) {
        // Nothing is run unless this bridge recorded switching Focus on.
        if (!m_managed) {
            done();
            return;
        }
        command(
            { QStringLiteral("run"), kOffShortcut }, [this, done](int exitStatus, const QString &) {
                if (exitStatus == 0) {
                    // On failure managed stays true, so a later stop() tries again.
                    setManaged(false);
                    setStatus(QStringLiteral("macOS Focus is off."));
                } else {
                    setStatus(QStringLiteral(
                        "Couldn’t turn off macOS Focus. Turn it off in Control Center."));
                }
                done();
            });
    });
}

void MacFocus::enqueue(Job job)
{
    m_jobs.push_back(std::move(job));
    // While a job runs, new ones only queue; runNext takes them in order.
    if (!m_running)
        runNext();
}

void MacFocus::runNext()
{
    if (m_jobs.empty()) {
        // Cleared before the signal, so a listener sees busy() as false.
        m_running = false;
        emit jobsFinished();
        return;
    }
    m_running = true;
    // Taken off the queue before it runs, so jobs enqueued meanwhile land behind it.
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // The next job starts from the event loop, never inside the previous one's callback.
    job([this] { QTimer::singleShot(0, this, &MacFocus::runNext); });
}

void MacFocus::setReady(bool ready)
{
    // Emits only when the value actually changes.
    if (m_ready == ready)
        return;
    m_ready = ready;
    emit readyChanged();
}

void MacFocus::setStatus(const QString &macText)
{
    // Emits on every call, even for the same text.
    m_status = PlatformTexts::adapted(macText);
    emit statusChanged();
}

void MacFocus::setManaged(bool managed)
{
    m_managed = managed;
    // Written through each time, so the flag survives a restart.
    m_defaults.write(Settings::managedFocus, managed);
}
