#pragma once

#include "checkout/checkout_result.h"
#include "models/cart_item.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <exception>
#include <memory>
#include <optional>

namespace zolvo {

/// One tap's (or one request's) way through the checkout, remembered under its key: the order it
/// stored, whether it is still running, and how it ended. A call under a key that is running joins
/// it, one under a key that ended well gets the same answer, and one under a key that failed
/// carries on from the order it already stored, so no key stores or pays twice.
class CheckoutAttempt : public QObject
{
    Q_OBJECT

public:
    /// What a sale was stored from; a retry under the same key must bring the same sale.
    struct Sale
    {
        QList<CartItem> lines;
        double discount = 0;
        std::optional<qint64> tableId;

        bool operator==(const Sale&) const = default;
    };

    CheckoutAttempt() = default;

    bool running() const { return m_running; }
    bool succeeded() const { return m_result.has_value(); }
    /// The order this attempt stored, until it is paid or the attempt is forgotten.
    const std::optional<Order>& storedOrder() const { return m_stored; }
    const std::optional<Sale>& storedSale() const { return m_sale; }

    /// Marks the attempt as running; the caller then does the work.
    void start();
    /// Remembers the order stored for `sale`, so a retry after a later failure reuses it.
    void keepStored(Order order, Sale sale);
    /// Ends the attempt well; every caller that joined it gets `result`.
    void succeed(CheckoutResult result);
    /// Ends the attempt with the error being handled; callers that joined it get the same error.
    void fail(std::exception_ptr error);

    /// Waits for a running attempt to end and answers as it ended: its result, or its error thrown.
    static QCoro::Task<CheckoutResult> join(std::shared_ptr<CheckoutAttempt> attempt);

Q_SIGNALS:
    /// The attempt ended, well or not.
    void settled();

private:
    bool m_running = false;
    std::optional<Order> m_stored;
    std::optional<Sale> m_sale;
    std::optional<CheckoutResult> m_result;
    std::exception_ptr m_error;
};

} // namespace zolvo
