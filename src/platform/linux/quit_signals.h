// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) as a request to quit,
// delivered on the event loop, so the process ends through the application's own quit
// path (the document saved, the lock released) rather than wherever the signal found
// it. A second signal while that path runs ends the process at once, by the signal's
// default action. One instance per process; the default handlers come back when it goes.
class QuitSignals final : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    // Whether a signal came, even before the event loop could tell: a launch that waits
    // for something else looks here.
    static bool requested();

signals:
    void quitRequested(int signal);

private:
    void readPending();

    std::unique_ptr<QSocketNotifier> m_notifier;
};
