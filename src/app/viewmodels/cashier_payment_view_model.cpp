#include "viewmodels/cashier_payment_view_model.h"

#include "app_context.h"
#include "providers/cart_provider.h"
#include "services/order_service.h"
#include "services/payment_rules.h"
#include "services/print_service.h"
#include "services/shop_settings_service.h"
#include "utils/detached.h"
#include "utils/errors.h"
#include "viewmodels/cashier_screen_view_model.h"
#include "viewmodels/message_center.h"

#include <QDebug>
#include <QPointer>

namespace zolvo {

namespace {
const std::optional<ShopSettings>& noSettings()
{
    static const std::optional<ShopSettings> none;
    return none;
}
} // namespace

CashierPaymentViewModel::CashierPaymentViewModel(CashierScreenViewModel* screen)
    : QObject(screen), m_screen(screen)
{
    connect(screen->cart(), &CartProvider::changed, this, &CashierPaymentViewModel::amountsChanged);
    connect(screen->cart(), &CartProvider::changed, this, &CashierPaymentViewModel::cashTextChanged);
}

void CashierPaymentViewModel::watchShopSettings()
{
    if (ShopSettingsService* shop = m_screen->shopSettings()) {
        connect(shop, &ShopSettingsService::changed, this, &CashierPaymentViewModel::amountsChanged);
        connect(shop, &ShopSettingsService::changed, this, &CashierPaymentViewModel::cashTextChanged);
    }
    Q_EMIT amountsChanged();
    Q_EMIT cashTextChanged();
}

static const std::optional<ShopSettings>& settingsOf(const CashierScreenViewModel* screen)
{
    const ShopSettingsService* shop = screen->shopSettings();
    return shop ? shop->settings() : noSettings();
}

void CashierPaymentViewModel::selectMethod(const QString& method)
{
    if (!PaymentRules::isTakenMethod(method))
        return;
    if (m_processing || m_method == method)
        return;
    m_method = method;
    Q_EMIT methodChanged();
}

void CashierPaymentViewModel::setCashText(const QString& text)
{
    if (m_cashText == text)
        return;
    m_cashText = text;
    Q_EMIT cashTextChanged();
}

bool CashierPaymentViewModel::vatOn() const
{
    const std::optional<ShopSettings>& settings = settingsOf(m_screen);
    return settings && settings->vatEnabled;
}

double CashierPaymentViewModel::subtotal() const
{
    return m_screen->cart()->subtotal();
}

double CashierPaymentViewModel::discount() const
{
    return m_screen->cart()->discount();
}

double CashierPaymentViewModel::total() const
{
    return m_screen->cart()->total();
}

double CashierPaymentViewModel::vatAmount() const
{
    return PaymentRules::vatAmount(total(), vatOn());
}

double CashierPaymentViewModel::amountDue() const
{
    return PaymentRules::amountDue(total(), vatOn());
}

double CashierPaymentViewModel::cashReceived() const
{
    return PaymentRules::parseCashText(m_cashText);
}

double CashierPaymentViewModel::computedChange() const
{
    return PaymentRules::change(cashReceived(), amountDue());
}

bool CashierPaymentViewModel::showChange() const
{
    return !m_cashText.isEmpty() && PaymentRules::isCashEnough(cashReceived(), amountDue());
}

QVariantList CashierPaymentViewModel::quickAmounts() const
{
    QVariantList amounts;
    const QList<double> values = PaymentRules::quickCashAmounts(amountDue());
    for (const double value : values)
        amounts << value;
    return amounts;
}

QUrl CashierPaymentViewModel::qrUrl() const
{
    const std::optional<ShopSettings>& settings = settingsOf(m_screen);
    if (!settings || !settings->qrUrl || settings->qrUrl->isEmpty())
        return {};
    return QUrl::fromLocalFile(*settings->qrUrl);
}

void CashierPaymentViewModel::reset()
{
    if (m_processing)
        return;
    selectMethod(payment_method::kCash);
    setCashText(QString());
}

void CashierPaymentViewModel::fillCash(double amount)
{
    setCashText(QString::number(qint64(amount)));
}

void CashierPaymentViewModel::setProcessing(bool on)
{
    if (m_processing == on)
        return;
    m_processing = on;
    Q_EMIT processingChanged();
}

void CashierPaymentViewModel::confirm(bool withReceipt)
{
    runDetached(confirmAsync(withReceipt), QStringLiteral("PaymentDialog.processPayment"));
}

QCoro::Task<> CashierPaymentViewModel::confirmAsync(bool withReceipt)
{
    if (m_processing)
        co_return;
    CartProvider* cart = m_screen->cart();
    if (!m_screen->ready())
        co_return;
    const QString method = m_method;
    const bool cash = method == payment_method::kCash;
    const double due = amountDue();
    const double received = cashReceived();
    if (cash && !PaymentRules::isCashEnough(received, due)) {
        m_screen->messages().showError(PaymentRules::kNotEnoughCash);
        co_return;
    }
    const double change = PaymentRules::change(received, due);
    setProcessing(true);
    QPointer<CashierPaymentViewModel> self(this);

    const QList<CartItem> lines = cart->items();
    const double discountKip = cart->discount();
    const std::optional<qint64> tableId = cart->tableId();
    const std::optional<qint64> userId = m_screen->signedInUserId();
    Order order;
    try {
        OrderService orders(m_screen->database());
        // A sale stored by an attempt whose payment failed is paid now, not stored again, as long
        // as the cart still holds what was stored.
        const bool reuse = m_stored && m_stored->lines == lines && m_stored->discount == discountKip &&
                           m_stored->tableId == tableId;
        if (reuse) {
            order = m_stored->order;
        } else {
            order = orders.createOrder(lines, method, tableId, userId, discountKip);
            m_stored = StoredSale{order, lines, discountKip, tableId};
        }
        orders.payOrder(order.id.toLongLong(), method, userId);
        m_stored.reset();
    } catch (const std::exception& e) {
        m_screen->messages().showError(QStringLiteral("ຜິດພາດ: ") + exceptionMessage(e));
        setProcessing(false);
        co_return;
    }
    order.paymentMethod = method;

    // The context outlives every screen, so the service survives this coroutine's waits.
    const PrintService& print = m_screen->printer();
    // Both tickets of a paid sale go out even if the dialog closes meanwhile.
    const TicketResults tickets = co_await print.printTickets(order);
    qDebug().noquote().nospace() << "[Pay] counter ticket: success="
                                 << (tickets.counter.success ? "true" : "false") << " msg=\""
                                 << tickets.counter.message << '"';
    qDebug().noquote().nospace() << "[Pay] kitchen ticket: success="
                                 << (tickets.kitchen.success ? "true" : "false") << " msg=\""
                                 << tickets.kitchen.message << '"';
    if (!self)
        co_return;

    QString status = PaymentRules::kPaidMessage;
    std::optional<PrintResult> receipt;
    double changeShown = change;
    if (withReceipt) {
        ReceiptOptions options;
        if (cash)
            options.cashReceived = received;
        receipt = co_await print.printReceipt(order, settingsOf(m_screen), options);
        if (!self)
            co_return;
        if (receipt->success)
            status = QStringLiteral("✓ ") + receipt->message;
        if (cash && receipt->change)
            changeShown = *receipt->change;
    }

    cart->clear();
    setProcessing(false);
    Q_EMIT paid();

    QStringList failures = tickets.failures();
    if (receipt && !receipt->success)
        failures << QStringLiteral("ໃບບິນ: ") + receipt->message;
    QString warning;
    if (!failures.isEmpty()) {
        const QString joined = failures.join(QStringLiteral(" / "));
        m_screen->messages().showWarning(QStringLiteral("⚠ ໃບສ່ົງພິມບໍ່ໄດ້ — ") + joined);
        warning = QStringLiteral("⚠ ພິມບໍ່ອອກ — ") + joined;
    }
    if (cash)
        Q_EMIT changeDialogRequested(changeShown, warning);
    else if (failures.isEmpty())
        m_screen->messages().showSuccess(status);
}

} // namespace zolvo
