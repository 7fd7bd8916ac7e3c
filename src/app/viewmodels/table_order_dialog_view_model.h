#pragma once

#include "checkout/checkout_service.h"
#include "models/order.h"
#include "viewmodels/table_order_dialog_line_model.h"
#include "viewmodels/table_payment_view_model.h"
#include "viewmodels/view_model.h"

#include <QCoroTask>
#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zolvo {

/// The table order dialog: every pending order of a table (one per send to the kitchen) on one
/// bill, their lines to cancel, the bill before payment and the payment of the whole table. Once
/// the table has no pending order left (paid or cancelled meanwhile, or its last line cancelled)
/// the dialog holds nothing, and nothing can be paid or billed from it.
class TableOrderDialogViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 tableId READ tableId NOTIFY orderChanged)
    Q_PROPERTY(QString tableNumber READ tableNumber NOTIFY orderChanged)
    Q_PROPERTY(bool hasOrder READ hasOrder NOTIFY orderChanged)
    /// How many sends (pending orders) the bill holds.
    Q_PROPERTY(int orderCount READ orderCount NOTIFY orderChanged)
    Q_PROPERTY(QString title READ title NOTIFY orderChanged)
    Q_PROPERTY(double amountDue READ amountDue NOTIFY amountDueChanged)
    Q_PROPERTY(QString amountDueText READ amountDueText NOTIFY amountDueChanged)
    Q_PROPERTY(zolvo::TableOrderDialogLineModel* lines READ lines CONSTANT)
    Q_PROPERTY(zolvo::TablePaymentViewModel* payment READ payment CONSTANT)
    /// The payment of one part of the bill: picked lines, or one guest's equal share.
    Q_PROPERTY(zolvo::TablePaymentViewModel* partPayment READ partPayment CONSTANT)
    /// What guests who paid separately already gave; 0 when nobody has.
    Q_PROPERTY(double paidSoFar READ paidSoFar NOTIFY amountDueChanged)
    Q_PROPERTY(QString paidSoFarText READ paidSoFarText NOTIFY amountDueChanged)
    /// A cashier's void of a line already sent asks for the owner's password.
    Q_PROPERTY(bool voidNeedsOwner READ voidNeedsOwner NOTIFY orderChanged)
    /// A bill is printing or the payment runs.
    Q_PROPERTY(bool processing READ processing NOTIFY processingChanged)

public:
    static inline const QString kNoLongerPending = CheckoutService::kNoLongerPending;
    static inline const QString kOwnerPasswordWrong = QStringLiteral(QT_TR_NOOP("ລະຫັດຜ່ານເຈົ້າຂອງບໍ່ຖືກຕ້ອງ"));

    explicit TableOrderDialogViewModel(QObject* parent = nullptr);

    qint64 tableId() const { return m_tableId; }
    QString tableNumber() const { return m_tableNumber; }
    bool hasOrder() const { return !m_orders.isEmpty(); }
    int orderCount() const { return int(m_orders.size()); }
    /// "ໂຕະ 5", with the number of sends when there are several.
    QString title() const;
    /// The orders' total, plus VAT when the shop charges it; 0 without an order.
    double amountDue() const { return m_payment->amountDue(); }
    QString amountDueText() const;
    TableOrderDialogLineModel* lines() { return &m_lines; }
    TablePaymentViewModel* payment() const { return m_payment; }
    TablePaymentViewModel* partPayment() const { return m_partPayment; }
    double paidSoFar() const { return m_payment->paidSoFar(); }
    QString paidSoFarText() const;
    bool voidNeedsOwner() const;
    bool processing() const { return m_printing || m_payment->processing(); }
    /// The pending orders shown, oldest first.
    const QList<Order>& orders() const { return m_orders; }

    /// Opens the dialog on a card's table and reads its pending orders.
    Q_INVOKABLE void open(qint64 tableId, const QString& tableNumber);
    /// Reads the table again; a failed read leaves the view as it was and says why.
    Q_INVOKABLE void loadDetail();
    /// Cancels one line already sent, recording the reason and who cancelled it, and reads the
    /// table again. A line without a reason is not cancelled.
    /// When the owner asks for it, a cashier's void also needs the owner's password, checked off
    /// the window's thread; a wrong one cancels nothing and says so.
    Q_INVOKABLE void cancelLine(const QString& lineId, const QString& reason,
                                const QString& ownerPassword = QString());
    QCoro::Task<> cancelLineAsync(QString lineId, QString reason, QString ownerPassword);
    /// The bill's open lines for picking: {lineId, name, quantity, price} each.
    Q_INVOKABLE QVariantList splitLines() const;
    /// Takes the picked lines ({lineId, quantity} each) onto a bill of their own and readies
    /// partPayment for it; false, with the reason shown, when nothing could be taken.
    Q_INVOKABLE bool takePicked(const QVariantList& picks);
    /// The amounts `guests` pay when what is left of the bill is shared equally.
    Q_INVOKABLE QVariantList sharePlan(int guests) const;
    /// Readies partPayment for one guest's share.
    Q_INVOKABLE void takeShare(double amount, int index, int count);
    /// The reasons offered as one tap each; any other can be typed.
    Q_INVOKABLE static QStringList voidReasons();
    /// Prints the bill of every pending order before payment; they stay pending.
    Q_INVOKABLE void printBill();
    /// The other active tables for moving and merging: {tableId, number, occupied} each.
    Q_INVOKABLE QVariantList otherTables() const;
    /// Moves every open order of this table to a free table; the dialog closes.
    Q_INVOKABLE void moveTo(qint64 tableId);
    QCoro::Task<> moveAsync(qint64 fromTableId, qint64 toTableId, bool merge);
    /// Brings every open order of another occupied table onto this one's bill.
    Q_INVOKABLE void mergeFrom(qint64 tableId);
    /// The dialog was closed: a flow still under way completes, but shows nothing more.
    Q_INVOKABLE void dismiss() { m_open = false; }

    QCoro::Task<> printBillAsync();

Q_SIGNALS:
    void orderChanged();
    void amountDueChanged();
    void processingChanged();
    /// The flow has ended the dialog's purpose (the table was paid).
    void closeRequested();

protected:
    void contextReady() override;

private:
    void readOrders();
    void setOrders(QList<Order> orders);
    void setPrinting(bool value);
    void reportError(const std::exception& e);

    TableOrderDialogLineModel m_lines;
    TablePaymentViewModel* m_payment;
    TablePaymentViewModel* m_partPayment;
    qint64 m_tableId = 0;
    QString m_tableNumber;
    QList<Order> m_orders;
    bool m_printing = false;
    bool m_open = true;
};

} // namespace zolvo
