#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>

namespace zolvo::tool {

/// Runs a coroutine to its end on a local event loop and hands back its value or rethrows its
/// error (QCoro's own waitFor never returns when the task throws).
template <typename T> T awaitTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    std::optional<T> value;
    QCoro::waitFor(
        [](QCoro::Task<T> inner, std::optional<T>& out, std::exception_ptr& failed) -> QCoro::Task<> {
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

/// Host and port of "HOST:PORT" ("[v6]:PORT" for IPv6); UsageError when malformed.
struct Endpoint
{
    QString host;
    quint16 port = 0;
};
Endpoint parseEndpoint(const QString& text);

} // namespace zolvo::tool
