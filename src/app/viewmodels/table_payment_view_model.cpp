#include "viewmodels/table_payment_view_model.h"

#include "app_context.h"
#include "checkout/checkout_service.h"
#include "services/table_overview.h"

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
    billChanged();
}

QCoro::Task<CheckoutResult> TablePaymentViewModel::pay(PaymentRequest payment)
{
    if (m_orderIds.isEmpty())
        throw OrderNotPendingError();
    // One tap, one payment: the key is new for every tap the processing flag lets through.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    co_return co_await app().checkout().payOrders(key, m_orderIds, signedInUserId(), std::move(payment));
}

} // namespace zolvo
