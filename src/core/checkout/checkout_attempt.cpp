/*
 * Holds the state of one keyed checkout run: keepStored() records its order, and succeed() or
 * fail() writes the outcome before emitting settled(), because a coroutine suspended in join()
 * reads that outcome as soon as it resumes.
 */
#include "checkout/checkout_attempt.h"

#include <QCoroSignal>

namespace zolvo {

void CheckoutAttempt::start()
{
    m_running = true;
    m_error = nullptr;
}

void CheckoutAttempt::keepStored(Order order, Sale sale)
{
    m_stored = std::move(order);
    m_sale = std::move(sale);
}

void CheckoutAttempt::succeed(CheckoutResult result)
{
    m_result = std::move(result);
    m_running = false;
    Q_EMIT settled();
}

void CheckoutAttempt::fail(std::exception_ptr error)
{
    m_error = std::move(error);
    m_running = false;
    Q_EMIT settled();
}

QCoro::Task<CheckoutResult> CheckoutAttempt::join(std::shared_ptr<CheckoutAttempt> attempt)
{
    if (attempt->m_running)
        co_await qCoro(attempt.get(), &CheckoutAttempt::settled);
    if (attempt->m_result)
        co_return *attempt->m_result;
    std::rethrow_exception(attempt->m_error);
}

} // namespace zolvo
