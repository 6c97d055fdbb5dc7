// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Watches the folders of a calendar tree for entries made, removed, renamed or rewritten,
// straight through inotify: adding thousands of watches costs the reading thread a few
// milliseconds, where QFileSystemWatcher's checks held the window's thread for seconds.
// `follow` belongs to one thread (the reader's); any thread may wait on `fd()` and call
// `drain`, which only empties the queue.
class VdirWatch
{
public:
    VdirWatch();
    ~VdirWatch();
    VdirWatch(const VdirWatch &) = delete;
    VdirWatch &operator=(const VdirWatch &) = delete;

    // Readable when something changed; -1 where inotify is not available.
    int fd() const { return m_fd; }
    // Watches exactly `folders` from now on.
    void follow(const QStringList &folders);
    // Empties the queue; whether it held anything.
    bool drain() const;

private:
    int m_fd = -1;
    QHash<QString, int> m_watches; // path -> watch descriptor
};
