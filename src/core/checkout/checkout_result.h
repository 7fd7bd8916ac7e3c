#pragma once

#include "models/order.h"
#include "services/print_result.h"
#include "services/print_service.h"
#include "services/readable_errors.h"

#include <QStringList>
#include <optional>

namespace zolvo {

/// What a checkout step did: the order as it now stands and the printouts it made.
struct CheckoutResult
{
    Order order;
    /// The counter and kitchen tickets, for the steps that print them.
    std::optional<TicketResults> tickets;
    /// The receipt, when one was asked for.
    std::optional<PrintResult> receipt;

    /// "ໜ້າຮ້ານ: …", "ຄົວ: …", then "ໃບບິນ: …" for the printouts that failed, each in words a
    /// cashier can act on (the technical text goes to the log).
    QStringList printFailures() const
    {
        QStringList out = tickets ? tickets->failures() : QStringList();
        if (receipt && !receipt->success)
            out << QStringLiteral("ໃບບິນ: ") + receipt->message;
        for (QString& failure : out)
            failure = ReadableErrors::forScreen(failure);
        return out;
    }
};

} // namespace zolvo
