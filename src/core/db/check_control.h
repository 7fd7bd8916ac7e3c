#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

struct sqlite3;

namespace zolvo {

/// Steers a full integrity check running on another thread: stop() ends it at once (its
/// connection is interrupted mid-statement, so an exit never waits for a check that reads a big
/// file for many seconds), and a check not yet begun does not begin.
class CheckControl
{
public:
    /// Any thread, any number of times.
    void stop();
    bool stopped() const { return m_stopped.load(); }

    /// Test hook: a pause the check takes every few thousand of its steps, to act while it runs.
    void setPause(std::chrono::microseconds pause) { m_pauseUs.store(pause.count()); }

    /// For the checking thread, around its statement: attach() is false when stop() came first.
    bool attach(sqlite3* db);
    void detach();

private:
    static int onProgress(void* self);

    std::mutex m_mutex; // keeps the connection open while stop() interrupts it
    sqlite3* m_db = nullptr;
    std::atomic<bool> m_stopped{false};
    std::atomic<long long> m_pauseUs{0};
};

} // namespace zolvo
