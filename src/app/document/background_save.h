// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "app/document/document_file.h"

// One save at a time on a thread of its own: a large document's encoding, a merge with
// another program's change and the disk's sync keep off the window's thread.
class BackgroundSave : public QObject
{
    Q_OBJECT

public:
    BackgroundSave() = default;
    ~BackgroundSave() override; // waits for the save in flight

    using Work = std::function<DocumentFile::Saved()>;
    // Runs `work` on the save thread; a save still in flight is waited for first.
    void start(Work work);
    // The outcome of the save in flight once it is over, handed over once; none before.
    std::optional<DocumentFile::Saved> takeIfDone();
    // Waits for the save in flight and hands over its outcome; none when there was none.
    std::optional<DocumentFile::Saved> wait();

signals:
    // From the save thread, as a save is over: queued to whoever listens.
    void finished();

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::optional<DocumentFile::Saved> m_outcome;
};
