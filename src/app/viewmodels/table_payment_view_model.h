#pragma once

#include "models/order.h"
#include "viewmodels/payment_view_model.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>

namespace zolvo {

/// The payment of a table's bill: every pending order the table dialog shows, paid together.
class TablePaymentViewModel : public zolvo::PaymentViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the table order dialog")

public:
    explicit TablePaymentViewModel(QObject* parent = nullptr);

    /// The bill as the dialog shows it: these orders, their amounts summed.
    void setBill(const QList<Order>& orders);
    /// One guest's share of the bill: what is due is the share, the receipt names it.
    void setShare(const QList<Order>& orders, double amount, int index, int count);
    /// What guests who paid separately already gave towards this bill.
    double paidSoFar() const { return m_paidSoFar; }
    QString dueCaption() const override;

Q_SIGNALS:
    /// An order of the bill was paid or cancelled elsewhere: the dialog reads the table again.
    void billOutdated();

protected:
    bool hasBill() const override { return !m_orderIds.isEmpty(); }
    double billSubtotal() const override { return m_subtotal; }
    double billDiscount() const override { return m_discount; }
    double billTotal() const override { return m_total; }
    QCoro::Task<CheckoutResult> pay(PaymentRequest payment) override;
    void billGone() override { Q_EMIT billOutdated(); }
    std::optional<double> fixedDue() const override;

private:
    QList<qint64> m_orderIds;
    double m_subtotal = 0;
    double m_discount = 0;
    double m_total = 0;
    double m_paidSoFar = 0;
    double m_remaining = 0;
    std::optional<ShareRequest> m_share;
};

} // namespace zolvo
