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
        QStringList out;
        const auto add = [&out](const QString& label, const PrintResult& result) {
            if (result.success)
                return;
            // A printer's technical answer (a refused connection, a spooler's error) is a print
            // failure to the cashier, whatever words the system used.
            QString readable = ReadableErrors::forScreen(result.message);
            if (readable == ReadableErrors::kUnexpected || readable.endsWith(ReadableErrors::kFileProblem))
                readable = ReadableErrors::kPrintFailed;
            out << label + QStringLiteral(": ") + readable;
        };
        if (tickets) {
            add(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ໜ້າຮ້ານ")), tickets->counter);
            add(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ຄົວ")), tickets->kitchen);
        }
        if (receipt)
            add(QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ໃບບິນ")), *receipt);
        return out;
    }
};

} // namespace zolvo
