#pragma once

#include "checkout/checkout_result.h"
#include "checkout/checkout_service.h"
#include "models/codes.h"
#include "models/shop_settings.h"
#include "viewmodels/view_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <optional>

namespace zolvo {

/// The one payment dialog every sale goes through, a walk-in cart or a table's bill: what is due,
/// how the guest pays, the cash field with its quick amounts and the change. Confirming validates
/// the cash, hands the payment to the checkout (what it pays is the subclass's part) and then,
/// for cash, asks for the change screen. An empty cash field pays the exact amount due.
class PaymentViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order-taking screen or the table dialog")
    Q_PROPERTY(QString method READ method WRITE selectMethod NOTIFY methodChanged)
    Q_PROPERTY(QString cashText READ cashText WRITE setCashText NOTIFY cashTextChanged)
    Q_PROPERTY(bool processing READ processing NOTIFY processingChanged)
    Q_PROPERTY(bool vatOn READ vatOn NOTIFY amountsChanged)
    Q_PROPERTY(double subtotal READ subtotal NOTIFY amountsChanged)
    Q_PROPERTY(double discount READ discount NOTIFY amountsChanged)
    Q_PROPERTY(double total READ total NOTIFY amountsChanged)
    Q_PROPERTY(double vatAmount READ vatAmount NOTIFY amountsChanged)
    Q_PROPERTY(double amountDue READ amountDue NOTIFY amountsChanged)
    /// The words over the amount due: the whole bill, one guest's share, or what is left of it.
    Q_PROPERTY(QString dueCaption READ dueCaption NOTIFY amountsChanged)
    Q_PROPERTY(double cashReceived READ cashReceived NOTIFY cashTextChanged)
    Q_PROPERTY(double computedChange READ computedChange NOTIFY cashTextChanged)
    /// The change row shows while the cash (typed, or the exact amount) covers the amount due.
    Q_PROPERTY(bool showChange READ showChange NOTIFY cashTextChanged)
    /// Amounts for the quick-fill chips under the cash field; the first is the exact amount.
    Q_PROPERTY(QVariantList quickAmounts READ quickAmounts NOTIFY amountsChanged)
    /// The methods the till takes: {code, label, symbol} each.
    Q_PROPERTY(QVariantList methods READ methods NOTIFY methodsChanged)
    /// The shop's payment QR picture; empty when none is set.
    Q_PROPERTY(QUrl qrUrl READ qrUrl NOTIFY amountsChanged)

public:
    explicit PaymentViewModel(QObject* parent = nullptr);

    QString method() const { return m_method; }
    void selectMethod(const QString& method);
    QString cashText() const { return m_cashText; }
    void setCashText(const QString& text);
    bool processing() const { return m_processing; }
    bool vatOn() const;
    double subtotal() const { return billSubtotal(); }
    double discount() const { return billDiscount(); }
    double total() const { return billTotal(); }
    double vatAmount() const;
    double amountDue() const;
    virtual QString dueCaption() const { return tr("ລວມທັງໝົດ"); }
    /// What the cash field says; the amount due while it is empty (exact cash).
    double cashReceived() const;
    double computedChange() const;
    bool showChange() const;
    QVariantList quickAmounts() const;
    static QVariantList methods();
    QUrl qrUrl() const;

    /// A fresh dialog: cash, empty field.
    Q_INVOKABLE void reset();
    /// Fills the cash field with an amount (a quick-fill chip).
    Q_INVOKABLE void fillCash(double amount);
    /// Checks the cash, pays through the checkout, prints what was asked.
    Q_INVOKABLE void confirm(bool withReceipt);
    QCoro::Task<> confirmAsync(bool withReceipt);
    Q_INVOKABLE QString currency(double amount) const;

Q_SIGNALS:
    void methodChanged();
    /// Only when the screens' language changes: the labels read afresh.
    void methodsChanged();
    void cashTextChanged();
    void processingChanged();
    void amountsChanged();
    /// The bill is paid: close the dialog.
    void paid();
    /// No shift is open: the cashier opens one with the starting cash before money is taken.
    void shiftRequired();
    /// A cash payment ended: show the change, with the print warning when printing failed.
    void changeDialogRequested(double change, const QString& warning);

protected:
    /// Follows the shop settings (VAT, QR picture).
    void contextReady() override;
    /// Tells the dialog the amounts changed (the cart or the bill changed).
    void billChanged();

    /// Whether there is anything to pay (a cart with lines, a bill with orders).
    virtual bool hasBill() const = 0;
    virtual double billSubtotal() const = 0;
    virtual double billDiscount() const = 0;
    virtual double billTotal() const = 0;
    /// Pays the bill through the checkout. A failure is thrown; the dialog reports it.
    virtual QCoro::Task<CheckoutResult> pay(PaymentRequest payment) = 0;
    /// What this payment takes when it is not the bill's total with VAT: one guest's share, or
    /// what is left of a bill some guests already paid shares of.
    virtual std::optional<double> fixedDue() const { return std::nullopt; }
    /// The bill was no longer pending when paid (paid or cancelled elsewhere meanwhile).
    virtual void billGone() {}
    /// The payment is stored: the subclass lets go of what it paid (the cart, the bill).
    virtual void settle() {}

    const std::optional<ShopSettings>& shop() const;
    std::optional<qint64> signedInUserId() const;

private:
    void setProcessing(bool on);

    QString m_method = payment_method::kCash;
    QString m_cashText;
    bool m_processing = false;
};

} // namespace zolvo
