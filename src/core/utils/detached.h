#pragma once

#include "utils/error_hooks.h"

#include <QCoroTask>

namespace zolvo {

/// Runs a coroutine to its end without an awaiter; an exception that escapes it reaches the
/// uncaught-error hook instead of vanishing.
template <typename T> void runDetached(QCoro::Task<T> task, QString where = {})
{
    [](QCoro::Task<T> inner, QString label) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {
            ErrorHooks::reportUncaught(std::current_exception(), label);
        }
    }(std::move(task), std::move(where));
}

} // namespace zolvo
