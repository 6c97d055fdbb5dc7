// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document/background_save.h"

#include <utility>

#include "platform/heap_policy.h"

BackgroundSave::~BackgroundSave()
{
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundSave::start(Work work)
{
    // Joining first keeps one save at a time; an earlier outcome never taken is dropped by the
    // reset below.
    if (m_thread.joinable())
        m_thread.join();
    m_outcome.reset();
    m_thread = std::thread([this, work = std::move(work)] {
        std::optional<DocumentFile::Saved> saved;
        HeapPolicy::runThenTrim(HeapPolicy::Lever::trimAfterSave, [&] { saved = work(); });
        {
            const std::lock_guard lock(m_mutex);
            m_outcome = std::move(saved);
        }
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
    // Emptying the slot hands each outcome over once; a second call gives none.
    return std::exchange(m_outcome, std::nullopt);
}
