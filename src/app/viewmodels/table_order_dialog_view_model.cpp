#include "viewmodels/table_order_dialog_view_model.h"

#include "app_context.h"
#include "checkout/checkout_service.h"
#include "models/codes.h"
#include "services/id_text.h"
#include "services/order_service.h"
#include "services/payment_rules.h"
#include "services/shop_settings_service.h"
#include "services/table_overview.h"
#include "utils/detached.h"
#include "utils/errors.h"
#include "utils/formatter.h"
#include "viewmodels/busy_scope.h"

#include <QDebug>
#include <QUuid>

namespace zolvo {

namespace {
// The cash field as handed to the receipt: only a number that was really typed.
std::optional<double> typedCash(QString text)
{
    return PaymentRules::parsePlainDecimal(text.remove(u','));
}
} // namespace

TableOrderDialogViewModel::TableOrderDialogViewModel(QObject* parent) : ViewModel(parent) {}

void TableOrderDialogViewModel::contextReady()
{
    connect(&app().shopSettings(), &ShopSettingsService::changed, this,
            &TableOrderDialogViewModel::amountDueChanged);
}

QString TableOrderDialogViewModel::title() const
{
    const QString table = QStringLiteral("ໂຕະ ") + m_tableNumber;
    return m_order ? table + QStringLiteral("  ·  #") + m_order->orderNumber : table;
}

double TableOrderDialogViewModel::amountDue() const
{
    if (!m_order || !context())
        return 0;
    const std::optional<ShopSettings>& shop = context()->shopSettings().settings();
    return PaymentRules::amountDue(m_order->total, shop && shop->vatEnabled);
}

QString TableOrderDialogViewModel::amountDueText() const
{
    return Formatter::currency(amountDue());
}

void TableOrderDialogViewModel::setMethod(const QString& method)
{
    if (!PaymentRules::isTakenMethod(method))
        return;
    if (m_method == method)
        return;
    m_method = method;
    Q_EMIT methodChanged();
}

void TableOrderDialogViewModel::setCashText(const QString& text)
{
    if (m_cashText == text)
        return;
    m_cashText = text;
    Q_EMIT cashTextChanged();
}

void TableOrderDialogViewModel::open(qint64 tableId, const QString& tableNumber, qint64 orderId)
{
    m_tableId = tableId;
    m_tableNumber = tableNumber;
    m_orderId = orderId;
    m_open = true;
    Q_EMIT orderChanged();
    loadDetail();
}

void TableOrderDialogViewModel::readOrder()
{
    setOrder(TableOverview::findPending(app().database(), m_orderId));
    setLoading(false);
}

void TableOrderDialogViewModel::loadDetail()
{
    if (!context())
        return;
    try {
        readOrder();
    } catch (const std::exception& e) {
        // The view stays as it was (the spinner on opening); a tap outside still closes it.
        reportError(e);
    }
}

void TableOrderDialogViewModel::cancelLine(const QString& lineId)
{
    if (!context() || m_processing)
        return;
    const std::optional<qint64> id = parseDecimalId(lineId);
    if (!id)
        return;
    try {
        OrderService(app().database()).cancelOrderItem(*id);
        readOrder();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void TableOrderDialogViewModel::printBill()
{
    runDetached(printBillAsync(), QStringLiteral("TableOrderDialog.printBill"));
}

void TableOrderDialogViewModel::pay(bool withReceipt)
{
    runDetached(payAsync(withReceipt), QStringLiteral("TableOrderDialog.pay"));
}

QCoro::Task<> TableOrderDialogViewModel::printBillAsync()
{
    if (!context() || !m_order || m_processing)
        co_return;
    BusyScope busy(this, [this](bool on) { setProcessing(on); });
    AppContext& app = this->app(); // outlives every dialog
    PrintResult result;
    try {
        result = co_await app.checkout().printBill(m_orderId, app.shopSettings().settings());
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

QCoro::Task<> TableOrderDialogViewModel::payAsync(bool withReceipt)
{
    if (!context() || !m_order || m_processing)
        co_return;
    AppContext& app = this->app(); // outlives every dialog
    const QString method = m_method;
    const bool cash = method == payment_method::kCash;
    if (cash && !PaymentRules::isCashEnough(PaymentRules::parseCashText(m_cashText), amountDue())) {
        app.messages().showError(PaymentRules::kNotEnoughCash);
        co_return;
    }
    BusyScope busy(this, [this](bool on) { setProcessing(on); });
    PaymentRequest payment;
    payment.method = method;
    payment.cashReceived = cash ? typedCash(m_cashText) : std::nullopt;
    payment.withReceipt = withReceipt;
    payment.shop = app.shopSettings().settings();
    const std::optional<User>& user = app.auth().currentUser();
    const std::optional<qint64> paidBy = user ? std::optional<qint64>(user->id) : std::nullopt;
    // One tap, one payment: the key is new for every tap the busy flag lets through.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);

    CheckoutResult result;
    try {
        result = co_await app.checkout().payPendingOrder(key, m_orderId, paidBy, std::move(payment));
    } catch (const OrderNotPendingError& e) {
        // Paid or cancelled elsewhere meanwhile: nothing was paid here, so say so.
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
    Q_EMIT closeRequested();
    if (result.receipt && !result.receipt->success)
        app.messages().showWarning(kReceiptFailedPrefix + displayErrorText(result.receipt->message));
    else
        app.messages().showSuccess(PaymentRules::kPaidMessage);
}

void TableOrderDialogViewModel::setOrder(std::optional<Order> order)
{
    m_order = std::move(order);
    m_lines.setLines(m_order ? m_order->items : QList<OrderItem>());
    Q_EMIT orderChanged();
    Q_EMIT amountDueChanged();
}

void TableOrderDialogViewModel::setLoading(bool value)
{
    if (m_loading == value)
        return;
    m_loading = value;
    Q_EMIT loadingChanged();
}

void TableOrderDialogViewModel::setProcessing(bool value)
{
    if (m_processing == value)
        return;
    m_processing = value;
    Q_EMIT processingChanged();
}

void TableOrderDialogViewModel::reportError(const std::exception& e)
{
    qWarning().noquote() << "[Tables] order dialog:" << exceptionMessage(e);
    if (m_open)
        app().messages().showError(exceptionMessage(e));
}

} // namespace zolvo
