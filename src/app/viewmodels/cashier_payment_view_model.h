#pragma once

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

class CartProvider;

/// The walk-in payment dialog: method, cash field, what is due, and the confirmation that hands
/// the cart to the checkout. It outlives the dialog (one per order-taking screen, on that screen's
/// cart and context) and keeps one checkout key per cart content, so a sale stored but not yet paid
/// is paid on the next confirmation rather than stored a second time.
class CashierPaymentViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order-taking screen")
    Q_PROPERTY(QString method READ method WRITE selectMethod NOTIFY methodChanged)
    Q_PROPERTY(QString cashText READ cashText WRITE setCashText NOTIFY cashTextChanged)
    Q_PROPERTY(bool processing READ processing NOTIFY processingChanged)
    Q_PROPERTY(bool vatOn READ vatOn NOTIFY amountsChanged)
    Q_PROPERTY(double subtotal READ subtotal NOTIFY amountsChanged)
    Q_PROPERTY(double discount READ discount NOTIFY amountsChanged)
    Q_PROPERTY(double total READ total NOTIFY amountsChanged)
    Q_PROPERTY(double vatAmount READ vatAmount NOTIFY amountsChanged)
    Q_PROPERTY(double amountDue READ amountDue NOTIFY amountsChanged)
    Q_PROPERTY(double cashReceived READ cashReceived NOTIFY cashTextChanged)
    Q_PROPERTY(double computedChange READ computedChange NOTIFY cashTextChanged)
    /// The change row shows once something is typed and it covers the amount due.
    Q_PROPERTY(bool showChange READ showChange NOTIFY cashTextChanged)
    /// Amounts for the quick-fill chips under the cash field.
    Q_PROPERTY(QVariantList quickAmounts READ quickAmounts NOTIFY amountsChanged)
    /// The shop's payment QR picture; empty when none is set.
    Q_PROPERTY(QUrl qrUrl READ qrUrl NOTIFY amountsChanged)

public:
    /// The dialog of the order-taking screen whose cart is `cart`; also its parent.
    explicit CashierPaymentViewModel(CartProvider* cart, QObject* parent = nullptr);

    QString method() const { return m_method; }
    void selectMethod(const QString& method);
    QString cashText() const { return m_cashText; }
    void setCashText(const QString& text);
    bool processing() const { return m_processing; }
    bool vatOn() const;
    double subtotal() const;
    double discount() const;
    double total() const;
    double vatAmount() const;
    double amountDue() const;
    double cashReceived() const;
    double computedChange() const;
    bool showChange() const;
    QVariantList quickAmounts() const;
    QUrl qrUrl() const;

    /// A fresh dialog: cash, empty field. A sale already stored stays remembered.
    Q_INVOKABLE void reset();
    /// Fills the cash field with an amount (a quick-fill chip).
    Q_INVOKABLE void fillCash(double amount);
    /// Stores (unless an earlier attempt already did), pays, prints, empties the cart.
    Q_INVOKABLE void confirm(bool withReceipt);
    QCoro::Task<> confirmAsync(bool withReceipt);

Q_SIGNALS:
    void methodChanged();
    void cashTextChanged();
    void processingChanged();
    void amountsChanged();
    /// The sale is paid and the cart emptied: close the dialog.
    void paid();
    /// A cash sale ended: show the change, with the print warning when printing failed.
    void changeDialogRequested(double change, const QString& warning);

protected:
    /// Follows the shop settings (VAT, QR picture).
    void contextReady() override;

private:
    void setProcessing(bool on);
    const std::optional<ShopSettings>& shop() const;

    CartProvider* m_cart;
    QString m_method = payment_method::kCash;
    QString m_cashText;
    bool m_processing = false;
    /// The checkout key of the cart as it stands; a changed cart is another sale and gets a new one.
    QString m_saleKey;
};

} // namespace zolvo
