// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ical/vdir_watch.h"

#include <QFile>
#include <QSet>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "model/diagnostics.h"

namespace
{
// Keeps one non-blocking inotify descriptor and a map from each followed folder's path to its
// watch descriptor. `follow` first drops the watches of folders no longer wanted, then adds every
// wanted folder again, keeping only the adds that succeed. `drain` reads the queue until it is
// empty and reports only whether anything was queued, throwing the events away. When
// `inotify_init1` fails the descriptor stays negative and both calls return at once. IN_ONLYDIR
// makes an add fail for a path that is not a folder, and the SELF flags report the folder itself
// going away.
constexpr uint32_t kMask = IN_ATTRIB | IN_MOVE | IN_CREATE | IN_DELETE | IN_CLOSE_WRITE
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
} // namespace

VdirWatch::VdirWatch()
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd < 0)
        qCWarning(lcCalendarReader, "Calendar folders are not watched: inotify is not available");
}

VdirWatch::~VdirWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void VdirWatch::follow(const QStringList &folders)
{
    if (m_fd < 0)
        return;
    const QSet<QString> wanted(folders.begin(), folders.end());
    for (auto it = m_watches.begin(); it != m_watches.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        ::inotify_rm_watch(m_fd, it.value());
        it = m_watches.erase(it);
    }
    // Every folder again, not only the new ones: a folder removed and made anew under the
    // same name lost its watch with the old one. A watch already there costs a look-up.
    bool full = false;
    for (const QString &path : folders) {
        const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), kMask);
        if (wd >= 0) {
            m_watches.insert(path, wd);
            continue;
        }
        // A failed add also drops any older entry for the path, so the map holds only live
        // watches; the limit warning is given at most once per call.
        m_watches.remove(path);
        if (errno == ENOSPC && !full) {
            full = true;
            qCWarning(lcCalendarReader,
                "Calendar folders are watched only in part: the system's inotify limit is "
                "reached");
        }
    }
}

bool VdirWatch::drain() const
{
    if (m_fd < 0)
        return false;
    bool any = false;
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    for (;;) {
        // With IN_NONBLOCK, an empty queue makes read return -1 rather than wait, which ends the
        // loop.
        const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
        if (got <= 0)
            return any;
        any = true;
    }
}
