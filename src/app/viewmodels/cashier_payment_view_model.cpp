/*
 * Feeds the shared payment logic with a bill taken live from the cart and turns that cart into a
 * walk-in sale. The sale key is made on the first payment attempt, kept for retries and dropped
 * whenever the cart reports a change.
 */
#include "viewmodels/cashier_payment_view_model.h"

#include "app_context.h"
#include "checkout/checkout_service.h"
#include "providers/cart_provider.h"

#include <QUuid>

namespace zolvo {

CashierPaymentViewModel::CashierPaymentViewModel(CartProvider* cart, QObject* parent)
    : PaymentViewModel(parent), m_cart(cart)
{
    connect(cart, &CartProvider::changed, this, &CashierPaymentViewModel::billChanged);
    // Another cart is another sale: a retry must not pay an order stored from what it held before.
    connect(cart, &CartProvider::changed, this, [this] { m_saleKey.clear(); });
}

bool CashierPaymentViewModel::hasBill() const
{
    return !m_cart->items().isEmpty();
}

double CashierPaymentViewModel::billSubtotal() const
{
    return m_cart->subtotal();
}

double CashierPaymentViewModel::billDiscount() const
{
    return m_cart->discount();
}

double CashierPaymentViewModel::billTotal() const
{
    return m_cart->total();
}

QCoro::Task<CheckoutResult> CashierPaymentViewModel::pay(PaymentRequest payment)
{
    // A retry on an unchanged cart finds the key still set and sends the same one.
    if (m_saleKey.isEmpty())
        m_saleKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Filled in full before the wait, from the cart as it stands at this call.
    SaleRequest sale;
    sale.key = m_saleKey;
    sale.lines = m_cart->items();
    sale.discount = m_cart->discount();
    sale.tableId = m_cart->tableId();
    sale.userId = signedInUserId();
    co_return co_await app().checkout().payWalkIn(std::move(sale), std::move(payment));
}

void CashierPaymentViewModel::settle()
{
    m_cart->clear();
}

} // namespace zolvo
