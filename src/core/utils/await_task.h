#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>

namespace zolvo {

/// Runs a coroutine to its end on a local event loop and hands back its value or rethrows its
/// error. For command-line tools and tests only: screens never wait like this. (QCoro's own
/// waitFor never returns when the awaited task throws.)
template<typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    std::optional<T> value;
    QCoro::waitFor([](QCoro::Task<T> inner, std::optional<T>& out, std::exception_ptr& failed) -> QCoro::Task<> {
        try {
            out.emplace(co_await std::move(inner));
        } catch (...) {
            failed = std::current_exception();
        }
    }(std::move(task), value, error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void awaitTask(QCoro::Task<> task)
{
    std::exception_ptr error;
    QCoro::waitFor([](QCoro::Task<> inner, std::exception_ptr& failed) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {
            failed = std::current_exception();
        }
    }(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}

} // namespace zolvo
