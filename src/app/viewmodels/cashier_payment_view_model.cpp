#include "viewmodels/cashier_payment_view_model.h"

#include "app_context.h"
#include "checkout/checkout_service.h"
#include "providers/cart_provider.h"
#include "services/payment_rules.h"
#include "services/shop_settings_service.h"
#include "utils/detached.h"
#include "utils/errors.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/message_center.h"

#include <QUuid>

namespace zolvo {

CashierPaymentViewModel::CashierPaymentViewModel(CartProvider* cart, QObject* parent)
    : ViewModel(parent), m_cart(cart)
{
    connect(cart, &CartProvider::changed, this, &CashierPaymentViewModel::amountsChanged);
    connect(cart, &CartProvider::changed, this, &CashierPaymentViewModel::cashTextChanged);
    // Another cart is another sale: a retry must not pay an order stored from what it held before.
    connect(cart, &CartProvider::changed, this, [this] { m_saleKey.clear(); });
}

void CashierPaymentViewModel::contextReady()
{
    ShopSettingsService* shop = &app().shopSettings();
    connect(shop, &ShopSettingsService::changed, this, &CashierPaymentViewModel::amountsChanged);
    connect(shop, &ShopSettingsService::changed, this, &CashierPaymentViewModel::cashTextChanged);
    Q_EMIT amountsChanged();
    Q_EMIT cashTextChanged();
}

const std::optional<ShopSettings>& CashierPaymentViewModel::shop() const
{
    static const std::optional<ShopSettings> none;
    return hasContext() ? app().shopSettings().settings() : none;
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
    const std::optional<ShopSettings>& settings = shop();
    return settings && settings->vatEnabled;
}

double CashierPaymentViewModel::subtotal() const
{
    return m_cart->subtotal();
}

double CashierPaymentViewModel::discount() const
{
    return m_cart->discount();
}

double CashierPaymentViewModel::total() const
{
    return m_cart->total();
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
    const std::optional<ShopSettings>& settings = shop();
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
    if (m_processing || !hasContext())
        co_return;
    AppContext& app = this->app(); // outlives every screen
    const QString method = m_method;
    const bool cash = method == payment_method::kCash;
    const double due = amountDue();
    const double received = cashReceived();
    if (cash && !PaymentRules::isCashEnough(received, due)) {
        app.messages().showError(PaymentRules::kNotEnoughCash);
        co_return;
    }
    BusyScope busy(this, [this](bool on) { setProcessing(on); });
    if (m_saleKey.isEmpty())
        m_saleKey = QUuid::createUuid().toString(QUuid::WithoutBraces);

    SaleRequest sale;
    sale.key = m_saleKey;
    sale.lines = m_cart->items();
    sale.discount = m_cart->discount();
    sale.tableId = m_cart->tableId();
    const std::optional<User>& user = app.auth().currentUser();
    sale.userId = user ? std::optional<qint64>(user->id) : std::nullopt;
    PaymentRequest payment;
    payment.method = method;
    if (cash)
        payment.cashReceived = received;
    payment.withReceipt = withReceipt;
    payment.shop = shop();

    CheckoutResult result;
    try {
        result = co_await app.checkout().payWalkIn(std::move(sale), std::move(payment));
    } catch (const std::exception& e) {
        if (busy.alive())
            app.messages().showError(QStringLiteral("ຜິດພາດ: ") + exceptionMessage(e));
        co_return;
    }
    if (!busy.alive())
        co_return;

    QString status = PaymentRules::kPaidMessage;
    double changeShown = PaymentRules::change(received, due);
    if (const std::optional<PrintResult>& receipt = result.receipt) {
        if (receipt->success)
            status = QStringLiteral("✓ ") + receipt->message;
        if (cash && receipt->change)
            changeShown = *receipt->change;
    }

    m_cart->clear();
    setProcessing(false);
    Q_EMIT paid();

    const QStringList failures = result.printFailures();
    QString warning;
    if (!failures.isEmpty()) {
        const QString joined = failures.join(QStringLiteral(" / "));
        app.messages().showWarning(QStringLiteral("⚠ ໃບສ່ົງພິມບໍ່ໄດ້ — ") + joined);
        warning = QStringLiteral("⚠ ພິມບໍ່ອອກ — ") + joined;
    }
    if (cash)
        Q_EMIT changeDialogRequested(changeShown, warning);
    else if (failures.isEmpty())
        app.messages().showSuccess(status);
}

} // namespace zolvo
