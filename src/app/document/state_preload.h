// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include "app/document/state_file.h"
#include "model/document/saved_state.h"

// The state document read and decoded, the two steps of a launch that need neither the
// display nor the event loop. Started on a worker thread as the launch begins, the work
// overlaps Qt's own start-up; the Store takes the result when it loads.
class StatePreload
{
public:
    struct Loaded {
        // None when the file is missing, unreadable or not a valid document.
        std::optional<SavedState> decoded;
        // What kept the file from being read; all clear when it was read.
        StateFile::Unread unread;
        // The file that was read, and the file itself, held open.
        std::optional<FileStamp> stamp;
        HeldFile held;
    };

    // Reads and decodes `file` on the calling thread.
    static Loaded readNow(const QString &file);

    // Starts reading `file` on a worker thread.
    explicit StatePreload(QString file);
    // Waits for a worker whose result was never taken.
    ~StatePreload();

    StatePreload(const StatePreload &) = delete;
    StatePreload &operator=(const StatePreload &) = delete;

    const QString &file() const { return m_file; }
    // Whether the worker finished within `wait` (true once the result was taken), so a
    // launch can look at other things, a quit signal, while it waits.
    bool ready(std::chrono::milliseconds wait) const;
    // Waits for the worker and hands its result over; none once taken.
    std::optional<Loaded> take();

private:
    QString m_file;
    std::future<Loaded> m_result;
};
