#include "app/state_preload.h"

StatePreload::Result StatePreload::readNow(const QString &file)
{
    StateFile::ReadResult read = StateFile::read(file);
    Result result;
    result.status = read.status;
    if (read.status == StateFile::ReadResult::Status::read)
        result.decoded = SavedState::decode(read.bytes);
    return result;
}

StatePreload::StatePreload(QString file)
    : m_file(std::move(file))
    , m_result(std::async(
          // Without a thread to spare the read runs when taken, as it would without a preload.
          std::launch::async | std::launch::deferred, [file = m_file] { return readNow(file); }))
{
}

StatePreload::~StatePreload()
{
    if (m_result.valid())
        m_result.wait();
}

std::optional<StatePreload::Result> StatePreload::take()
{
    if (!m_result.valid())
        return std::nullopt;
    return m_result.get();
}
