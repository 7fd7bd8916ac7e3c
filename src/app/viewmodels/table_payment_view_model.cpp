/*
 * Pays a table's pending orders together, or one guest's share of them. setBill derives ids, sums
 * and earlier payments from the orders, and setShare lays a share over that. dueCaption and
 * fixedDue test this state in the same order, so the caption fits the amount: share, then
 * remainder, then the plain bill.
 */
#include "viewmodels/table_payment_view_model.h"

#include "app_context.h"
#include "checkout/checkout_service.h"
#include "services/order_service.h"
#include "services/table_overview.h"
#include "utils/errors.h"
#include "viewmodels/screen_format.h"

#include <QDebug>
#include <QUuid>

namespace zolvo {

TablePaymentViewModel::TablePaymentViewModel(QObject* parent) : PaymentViewModel(parent) {}

void TablePaymentViewModel::setBill(const QList<Order>& orders)
{
    m_orderIds.clear();
    for (const Order& order : orders)
        m_orderIds << order.id.toLongLong();
    const Order bill = orders.isEmpty() ? Order() : TableOverview::combinedBill(orders);
    m_subtotal = bill.subtotal;
    m_discount = bill.discount;
    m_total = bill.total;
    m_share.reset();
    // Zeroed before the read, so after a failed one fixedDue returns no value and no old remainder
    // survives.
    m_paidSoFar = 0;
    m_remaining = 0;
    if (hasContext() && !m_orderIds.isEmpty()) {
        try {
            const BillBalance balance = OrderService(app().database()).balance(m_orderIds);
            m_paidSoFar = balance.paid;
            m_remaining = balance.remaining();
        } catch (const std::exception& e) {
            // The whole bill stays due; the payment itself checks the orders again.
            qWarning().noquote() << "[Pay] shares already paid:" << exceptionMessage(e);
        }
    }
    billChanged();
}

void TablePaymentViewModel::setShare(const QList<Order>& orders, double amount, int index, int count)
{
    setBill(orders);
    // Has to follow setBill, which clears m_share; billChanged then runs again for the share.
    m_share = ShareRequest{amount, index, count};
    billChanged();
}

QString TablePaymentViewModel::dueCaption() const
{
    if (m_share)
        return tr("ສ່ວນທີ %1 ຈາກ %2 ສ່ວນ").arg(m_share->index).arg(m_share->count);
    if (m_paidSoFar > 0)
        return tr("ເຫຼືອຈ່າຍ (ຈ່າຍແລ້ວ %1)").arg(ScreenFormat::currency(m_paidSoFar));
    return PaymentViewModel::dueCaption();
}

std::optional<double> TablePaymentViewModel::fixedDue() const
{
    // With 30 000 paid and 60 000 remaining this gives 60 000; once a share of 20 000 is set, it
    // gives 20 000.
    if (m_share)
        return m_share->amount;
    if (m_paidSoFar > 0)
        return m_remaining;
    return std::nullopt;
}

QCoro::Task<CheckoutResult> TablePaymentViewModel::pay(PaymentRequest payment)
{
    // An emptied bill ends in the same error as orders that are no longer pending.
    if (m_orderIds.isEmpty())
        throw OrderNotPendingError();
    // One tap, one payment: the key is new for every tap the processing flag lets through.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (m_share)
        co_return co_await app().checkout().payShare(key, m_orderIds, *m_share, signedInUserId(),
                                                     std::move(payment));
    co_return co_await app().checkout().payOrders(key, m_orderIds, signedInUserId(), std::move(payment));
}

} // namespace zolvo
