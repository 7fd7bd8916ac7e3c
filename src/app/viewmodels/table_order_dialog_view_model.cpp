#include "viewmodels/table_order_dialog_view_model.h"

#include "app_context.h"
#include "checkout/checkout_service.h"
#include "services/auth_service.h"
#include "services/id_text.h"
#include "services/order_service.h"
#include "services/readable_errors.h"
#include "services/table_overview.h"
#include "utils/detached.h"
#include "utils/errors.h"
#include "utils/formatter.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/message_center.h"

#include <QDebug>
#include <QVariantMap>

namespace zolvo {

TableOrderDialogViewModel::TableOrderDialogViewModel(QObject* parent)
    : ViewModel(parent), m_payment(new TablePaymentViewModel(this))
{
    setLoading(true); // until the table was read once
    connect(m_payment, &PaymentViewModel::amountsChanged, this, &TableOrderDialogViewModel::amountDueChanged);
    connect(m_payment, &PaymentViewModel::processingChanged, this,
            &TableOrderDialogViewModel::processingChanged);
    connect(m_payment, &PaymentViewModel::paid, this, [this] {
        if (m_open)
            Q_EMIT closeRequested();
    });
    connect(m_payment, &TablePaymentViewModel::billOutdated, this, &TableOrderDialogViewModel::loadDetail);
}

void TableOrderDialogViewModel::contextReady()
{
    m_payment->setContext(context());
}

QString TableOrderDialogViewModel::title() const
{
    const QString table = QStringLiteral("ໂຕະ ") + m_tableNumber;
    if (m_orders.size() > 1)
        return table + QStringLiteral("  ·  ສັ່ງ %1 ຄັ້ງ").arg(m_orders.size());
    return m_orders.isEmpty() ? table : table + QStringLiteral("  ·  #") + m_orders.constFirst().orderNumber;
}

QString TableOrderDialogViewModel::amountDueText() const
{
    return Formatter::currency(amountDue());
}

void TableOrderDialogViewModel::open(qint64 tableId, const QString& tableNumber)
{
    m_tableId = tableId;
    m_tableNumber = tableNumber;
    m_open = true;
    Q_EMIT orderChanged();
    loadDetail();
}

void TableOrderDialogViewModel::readOrders()
{
    setOrders(TableOverview::pendingOfTable(app().database(), m_tableId));
    setLoading(false);
}

void TableOrderDialogViewModel::loadDetail()
{
    if (!hasContext())
        return;
    try {
        readOrders();
    } catch (const std::exception& e) {
        // The view stays as it was (the spinner on opening); a tap outside still closes it.
        reportError(e);
    }
}

QStringList TableOrderDialogViewModel::voidReasons()
{
    return {QStringLiteral("ລູກຄ້າປ່ຽນໃຈ"), QStringLiteral("ສັ່ງຜິດ"), QStringLiteral("ອາຫານໝົດ"),
            QStringLiteral("ລໍຖ້າດົນເກີນໄປ")};
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): QML's one call passes the dialog's named fields
void TableOrderDialogViewModel::cancelLine(const QString& lineId, const QString& reason)
{
    if (!hasContext() || processing())
        return;
    const std::optional<qint64> id = parseDecimalId(lineId);
    if (!id)
        return;
    try {
        const std::optional<User>& user = app().auth().currentUser();
        OrderService(app().database())
            .voidOrderItem(*id, reason, user ? std::optional<qint64>(user->id) : std::nullopt);
        readOrders();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

QVariantList TableOrderDialogViewModel::otherTables() const
{
    QVariantList out;
    if (!hasContext())
        return out;
    try {
        const QList<TableInfo> cards = TableOverview::load(app().database());
        for (const TableInfo& card : cards)
            if (card.id != m_tableId)
                out << QVariantMap{{QStringLiteral("tableId"), card.id},
                                   {QStringLiteral("number"), card.number},
                                   {QStringLiteral("occupied"), card.occupied}};
    } catch (const std::exception& e) {
        qWarning().noquote() << "[Tables] tables for moving:" << exceptionMessage(e);
        app().messages().showError(displayErrorText(exceptionMessage(e)));
    }
    return out;
}

void TableOrderDialogViewModel::moveTo(qint64 tableId)
{
    if (!hasContext() || processing() || m_orders.isEmpty())
        return;
    try {
        OrderService(app().database()).moveOpenOrders(m_tableId, tableId);
        const QString number =
            app()
                .database()
                .scalar(QStringLiteral("SELECT number FROM tables WHERE id = ?"), {tableId})
                .toString();
        app().messages().showSuccess(QStringLiteral("✓ ຍ້າຍໄປໂຕະ %1 ແລ້ວ").arg(number));
        Q_EMIT closeRequested();
    } catch (const std::exception& e) {
        reportError(e);
        loadDetail();
    }
}

void TableOrderDialogViewModel::mergeFrom(qint64 tableId)
{
    if (!hasContext() || processing())
        return;
    try {
        const QString number =
            app()
                .database()
                .scalar(QStringLiteral("SELECT number FROM tables WHERE id = ?"), {tableId})
                .toString();
        OrderService(app().database()).moveOpenOrders(tableId, m_tableId);
        readOrders();
        app().messages().showSuccess(QStringLiteral("✓ ລວມໂຕະ %1 ເຂົ້າມາແລ້ວ").arg(number));
    } catch (const std::exception& e) {
        reportError(e);
        loadDetail();
    }
}

void TableOrderDialogViewModel::printBill()
{
    runDetached(printBillAsync(), QStringLiteral("TableOrderDialog.printBill"));
}

QCoro::Task<> TableOrderDialogViewModel::printBillAsync()
{
    if (!hasContext() || m_orders.isEmpty() || processing())
        co_return;
    BusyScope busy(this, [this](bool on) { setPrinting(on); });
    AppContext& app = this->app(); // outlives every dialog
    QList<qint64> ids;
    for (const Order& order : std::as_const(m_orders))
        ids << order.id.toLongLong();
    PrintResult result;
    try {
        result = co_await app.checkout().printBill(std::move(ids), app.shopSettings().settings());
    } catch (const OrderNotPendingError& e) {
        if (busy.alive()) {
            app.messages().showError(e.message());
            loadDetail();
        }
        co_return;
    } catch (const std::exception& e) {
        if (busy.alive())
            reportError(e);
        co_return;
    }
    if (!busy.alive() || !m_open)
        co_return;
    if (result.success)
        app.messages().showSuccess(QStringLiteral("✓ ") + result.message);
    else
        app.messages().showError(result.message);
}

void TableOrderDialogViewModel::setOrders(QList<Order> orders)
{
    m_orders = std::move(orders);
    m_lines.setOrders(m_orders);
    m_payment->setBill(m_orders);
    Q_EMIT orderChanged();
}

void TableOrderDialogViewModel::setPrinting(bool value)
{
    if (m_printing == value)
        return;
    m_printing = value;
    Q_EMIT processingChanged();
}

void TableOrderDialogViewModel::reportError(const std::exception& e)
{
    qWarning().noquote() << "[Tables] order dialog:" << exceptionMessage(e);
    if (m_open)
        app().messages().showError(ReadableErrors::forScreen(e));
}

} // namespace zolvo
