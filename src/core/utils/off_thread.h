#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <type_traits>

namespace zolvo {

/// Runs `work` on a pool thread (the shared pool unless one is given) and hands back its result
/// as a future to co_await or to watch. `work` must not throw: whatever can fail is carried in
/// its result, so the future always finishes with one.
template <typename Work>
QFuture<std::invoke_result_t<Work&>> runOffThread(Work work,
                                                  QThreadPool* pool = QThreadPool::globalInstance())
{
    using Result = std::invoke_result_t<Work&>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    pool->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

} // namespace zolvo
