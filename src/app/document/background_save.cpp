#include "app/document/background_save.h"

#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

BackgroundSave::~BackgroundSave()
{
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundSave::start(Work work)
{
    if (m_thread.joinable())
        m_thread.join();
    m_outcome.reset();
    m_thread = std::thread([this, work = std::move(work)] {
        DocumentFile::Saved saved = work();
        {
            const std::lock_guard lock(m_mutex);
            m_outcome = std::move(saved);
        }
#ifdef __GLIBC__
        // A large document's encoding and merge free many megabytes, in this thread's
        // arena and the window's; untrimmed, they stay with the process while it waits.
        malloc_trim(0);
#endif
        // Nothing is handed over with the signal: what it says is taken under the lock.
        emit finished();
    });
}

std::optional<DocumentFile::Saved> BackgroundSave::takeIfDone()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_outcome)
            return std::nullopt;
    }
    return wait();
}

std::optional<DocumentFile::Saved> BackgroundSave::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_outcome, std::nullopt);
}
