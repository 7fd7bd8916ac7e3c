#include "db/check_control.h"

#include <sqlite3.h>
#include <thread>

namespace zolvo {

namespace {
// Virtual machine steps between two looks at the flag: well under a millisecond of work.
constexpr int kProgressSteps = 10000;
} // namespace

void CheckControl::stop()
{
    const std::lock_guard guard(m_mutex);
    m_stopped.store(true);
    // The progress handler alone is not enough: SQLite walks each table's pages in one step of
    // its program and only looks at the interrupt flag while it does.
    if (m_db)
        sqlite3_interrupt(m_db);
}

bool CheckControl::attach(sqlite3* db)
{
    const std::lock_guard guard(m_mutex);
    if (m_stopped.load())
        return false;
    m_db = db;
    sqlite3_progress_handler(db, kProgressSteps, &CheckControl::onProgress, this);
    return true;
}

void CheckControl::detach()
{
    const std::lock_guard guard(m_mutex);
    if (m_db)
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    m_db = nullptr;
}

int CheckControl::onProgress(void* self)
{
    auto* control = static_cast<CheckControl*>(self);
    if (control->m_stopped.load())
        return 1;
    // In short slices, so a stop is not kept waiting by the pause either.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::microseconds(control->m_pauseUs.load());
    while (!control->m_stopped.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return control->m_stopped.load() ? 1 : 0;
}

} // namespace zolvo
