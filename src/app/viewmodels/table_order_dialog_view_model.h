#pragma once

#include "checkout/checkout_service.h"
#include "models/codes.h"
#include "models/order.h"
#include "viewmodels/table_order_dialog_line_model.h"
#include "viewmodels/view_model.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QString>
#include <optional>

namespace zolvo {

/// The table order dialog: one pending order of a table, its lines to cancel, the bill before
/// payment and the payment itself. Once the order is no longer pending (paid or cancelled
/// meanwhile, or its last line cancelled) the dialog holds no order, and nothing can be paid or
/// billed from it.
class TableOrderDialogViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 tableId READ tableId NOTIFY orderChanged)
    Q_PROPERTY(QString tableNumber READ tableNumber NOTIFY orderChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasOrder READ hasOrder NOTIFY orderChanged)
    Q_PROPERTY(QString orderNumber READ orderNumber NOTIFY orderChanged)
    Q_PROPERTY(QString title READ title NOTIFY orderChanged)
    Q_PROPERTY(double amountDue READ amountDue NOTIFY amountDueChanged)
    Q_PROPERTY(QString amountDueText READ amountDueText NOTIFY amountDueChanged)
    Q_PROPERTY(zolvo::TableOrderDialogLineModel* lines READ lines CONSTANT)
    Q_PROPERTY(QString method READ method WRITE setMethod NOTIFY methodChanged)
    Q_PROPERTY(QString cashText READ cashText WRITE setCashText NOTIFY cashTextChanged)
    Q_PROPERTY(bool processing READ processing NOTIFY processingChanged)

public:
    static inline const QString kReceiptFailedPrefix = QStringLiteral("ຊຳລະແລ້ວ ແຕ່ ໃບບິນບໍ່ອອກ: ");
    static inline const QString kNoLongerPending = CheckoutService::kNoLongerPending;

    explicit TableOrderDialogViewModel(QObject* parent = nullptr);

    qint64 tableId() const { return m_tableId; }
    QString tableNumber() const { return m_tableNumber; }
    /// Set until the order was read once.
    bool loading() const { return m_loading; }
    bool hasOrder() const { return m_order.has_value(); }
    QString orderNumber() const { return m_order ? m_order->orderNumber : QString(); }
    /// "ໂຕະ 5  ·  #20260302-0001", or only the table once no order is held.
    QString title() const;
    /// The order's total, plus VAT when the shop charges it; 0 without an order.
    double amountDue() const;
    QString amountDueText() const;
    TableOrderDialogLineModel* lines() { return &m_lines; }
    QString method() const { return m_method; }
    /// Takes "cash", "qr" or "bank_transfer"; anything else is ignored.
    void setMethod(const QString& method);
    QString cashText() const { return m_cashText; }
    void setCashText(const QString& text);
    bool processing() const { return m_processing; }

    /// Opens the dialog on a card's table and the order shown on it, and reads that order.
    Q_INVOKABLE void open(qint64 tableId, const QString& tableNumber, qint64 orderId);
    /// Reads the order again; a failed read leaves the view as it was and says why.
    Q_INVOKABLE void loadDetail();
    /// Cancels one line at once and reads the order again.
    Q_INVOKABLE void cancelLine(const QString& lineId);
    /// Prints the bill before payment; the order stays pending.
    Q_INVOKABLE void printBill();
    /// Marks the order paid with the chosen method, with or without a printed receipt.
    Q_INVOKABLE void pay(bool withReceipt);
    /// The dialog was closed: a flow still under way completes, but shows nothing more.
    Q_INVOKABLE void dismiss() { m_open = false; }

    QCoro::Task<> printBillAsync();
    QCoro::Task<> payAsync(bool withReceipt);

Q_SIGNALS:
    void loadingChanged();
    void orderChanged();
    void amountDueChanged();
    void methodChanged();
    void cashTextChanged();
    void processingChanged();
    /// The flow has ended the dialog's purpose (the order was paid).
    void closeRequested();

protected:
    void contextReady() override;

private:
    void readOrder();
    void setOrder(std::optional<Order> order);
    void setLoading(bool value);
    void setProcessing(bool value);
    void reportError(const std::exception& e);

    TableOrderDialogLineModel m_lines;
    qint64 m_tableId = 0;
    QString m_tableNumber;
    qint64 m_orderId = 0;
    std::optional<Order> m_order;
    bool m_loading = true;
    bool m_processing = false;
    bool m_open = true;
    QString m_method = payment_method::kCash;
    QString m_cashText;
};

} // namespace zolvo
