#pragma once

#include "viewmodels/payment_view_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace zolvo {

class CartProvider;

/// The payment of a walk-in cart. It outlives the dialog (one per order-taking screen, on that
/// screen's cart and context) and keeps one checkout key per cart content, so a sale stored but not
/// yet paid is paid on the next confirmation rather than stored a second time.
class CashierPaymentViewModel : public zolvo::PaymentViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order-taking screen")

public:
    /// The dialog of the order-taking screen whose cart is `cart`; also its parent.
    explicit CashierPaymentViewModel(CartProvider* cart, QObject* parent = nullptr);

protected:
    bool hasBill() const override;
    double billSubtotal() const override;
    double billDiscount() const override;
    double billTotal() const override;
    QCoro::Task<CheckoutResult> pay(PaymentRequest payment) override;
    void settle() override;

private:
    CartProvider* m_cart;
    /// The checkout key of the cart as it stands; a changed cart is another sale and gets a new one.
    QString m_saleKey;
};

} // namespace zolvo
