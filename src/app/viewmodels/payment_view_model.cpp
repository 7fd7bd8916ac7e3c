/*
 * Works out what a bill costs, takes the payment method and cash text, and carries a payment
 * through to its result. Amounts are computed on each read from total(), fixedDue() and the shop
 * settings, so billChanged() only has to announce them. confirmAsync() is the one path that pays:
 * it checks the bill, the cash and the open shift, waits for pay(), then settles and reports.
 * While it waits, m_processing locks the method and reset().
 */
#include "viewmodels/payment_view_model.h"

#include "app_context.h"
#include "services/auth_service.h"
#include "services/payment_rules.h"
#include "services/readable_errors.h"
#include "services/screen_texts.h"
#include "services/shift_service.h"
#include "services/shop_settings_service.h"
#include "utils/detached.h"
#include "utils/errors.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/message_center.h"
#include "viewmodels/screen_format.h"

#include <QDebug>
#include <QVariantMap>

namespace zolvo {

PaymentViewModel::PaymentViewModel(QObject* parent) : ViewModel(parent) {}

void PaymentViewModel::contextReady()
{
    ShopSettingsService* shop = &app().shopSettings();
    connect(shop, &ShopSettingsService::changed, this, &PaymentViewModel::billChanged);
    billChanged();
}

void PaymentViewModel::billChanged()
{
    Q_EMIT amountsChanged();
    // The cash side depends on the bill too: with an empty field, cashReceived() is the amount
    // due.
    Q_EMIT cashTextChanged();
}

const std::optional<ShopSettings>& PaymentViewModel::shop() const
{
    // A reference is returned, so the empty case needs an object that outlives the call.
    static const std::optional<ShopSettings> none;
    return hasContext() ? app().shopSettings().settings() : none;
}

std::optional<qint64> PaymentViewModel::signedInUserId() const
{
    if (!hasContext() || !app().auth().currentUser())
        return std::nullopt;
    return app().auth().currentUser()->id;
}

void PaymentViewModel::selectMethod(const QString& method)
{
    if (!PaymentRules::isTakenMethod(method))
        return;
    // The method cannot change while a payment is under way.
    if (m_processing || m_method == method)
        return;
    m_method = method;
    Q_EMIT methodChanged();
}

void PaymentViewModel::setCashText(const QString& text)
{
    if (m_cashText == text)
        return;
    m_cashText = text;
    Q_EMIT cashTextChanged();
}

bool PaymentViewModel::vatOn() const
{
    const std::optional<ShopSettings>& settings = shop();
    return settings && settings->vatEnabled;
}

double PaymentViewModel::vatAmount() const
{
    return PaymentRules::vatAmount(total(), vatOn());
}

double PaymentViewModel::amountDue() const
{
    // A fixed amount wins over the one computed from total and VAT.
    if (const std::optional<double> fixed = fixedDue())
        return *fixed;
    return PaymentRules::amountDue(total(), vatOn());
}

double PaymentViewModel::cashReceived() const
{
    // Most guests pay the exact amount: an untouched field is that amount, one tap fewer.
    if (m_cashText.trimmed().isEmpty())
        return amountDue();
    return PaymentRules::parseCashText(m_cashText);
}

double PaymentViewModel::computedChange() const
{
    return PaymentRules::change(cashReceived(), amountDue());
}

bool PaymentViewModel::showChange() const
{
    return PaymentRules::isCashEnough(cashReceived(), amountDue());
}

QVariantList PaymentViewModel::quickAmounts() const
{
    QVariantList amounts;
    const QList<double> values = PaymentRules::quickCashAmounts(amountDue());
    for (const double value : values)
        amounts << value;
    return amounts;
}

QVariantList PaymentViewModel::methods()
{
    const auto entry = [](const QString& code, const QString& label, const QString& symbol) {
        return QVariantMap{{QStringLiteral("code"), code},
                           {QStringLiteral("label"), label},
                           {QStringLiteral("symbol"), symbol}};
    };
    // The labels are translated on each call, so a list fetched after a language change has the
    // new texts.
    return {entry(payment_method::kCash, tr("ເງິນສົດ"), QStringLiteral("cash")),
            entry(payment_method::kQr, tr("ສະແກນ QR"), QStringLiteral("qr")),
            entry(payment_method::kBankTransfer, tr("ໂອນທະນາຄານ"), QStringLiteral("bank"))};
}

QUrl PaymentViewModel::qrUrl() const
{
    const std::optional<ShopSettings>& settings = shop();
    if (!settings || !settings->qrUrl || settings->qrUrl->isEmpty())
        return {};
    return QUrl::fromLocalFile(*settings->qrUrl);
}

void PaymentViewModel::reset()
{
    // selectMethod() refuses by itself during a payment but setCashText() does not; without this
    // check the cash field would be emptied midway.
    if (m_processing)
        return;
    selectMethod(payment_method::kCash);
    setCashText(QString());
}

void PaymentViewModel::fillCash(double amount)
{
    // The whole number avoids QString::number(double), which would write 1250000 as "1.25e+06".
    // Any fraction is cut off, not rounded.
    setCashText(QString::number(qint64(amount)));
}

QString PaymentViewModel::currency(double amount) const
{
    return ScreenFormat::currency(amount);
}

void PaymentViewModel::setProcessing(bool on)
{
    if (m_processing == on)
        return;
    m_processing = on;
    Q_EMIT processingChanged();
}

void PaymentViewModel::confirm(bool withReceipt)
{
    runDetached(confirmAsync(withReceipt), QStringLiteral("PaymentDialog.confirm"));
}

QCoro::Task<> PaymentViewModel::confirmAsync(bool withReceipt)
{
    if (m_processing || !hasContext())
        co_return;
    AppContext& app = this->app(); // outlives every screen
    // Method and amounts are copied before the wait, because the fields and the bill may change
    // during it and settle() runs before the change is shown.
    const QString method = m_method;
    const bool cash = method == payment_method::kCash;
    const double due = amountDue();
    const double received = cashReceived();
    if (!hasBill())
        co_return; // nothing to pay: an emptied cart or a bill cancelled meanwhile
    // Only cash is compared: with 45000 due and 40000 typed the payment stops here, while QR and
    // bank transfer go on without looking at the field.
    if (cash && !PaymentRules::isCashEnough(received, due)) {
        app.messages().showError(PaymentRules::kNotEnoughCash);
        co_return;
    }
    // Every amount taken belongs to a shift, so the drawer's count at its close covers it.
    try {
        // Checked before the busy state begins, so a missing shift leaves the method and the typed
        // cash as they are.
        if (!ShiftService(app.database()).currentShift()) {
            Q_EMIT shiftRequired();
            co_return;
        }
    } catch (const std::exception& e) {
        app.messages().showError(ReadableErrors::forScreen(e));
        co_return;
    }
    // Starts after the early checks, so those exits never flip the processing state. Its alive()
    // is asked after the wait, before this object is used again.
    BusyScope busy(this, [this](bool on) { setProcessing(on); });
    PaymentRequest payment;
    payment.method = method;
    if (cash)
        payment.cashReceived = received;
    payment.withReceipt = withReceipt;
    payment.shop = shop();

    CheckoutResult result;
    try {
        // The only point where this coroutine waits. The screen may be closed by the time it
        // resumes, so members may be used only after busy.alive().
        result = co_await pay(std::move(payment));
    } catch (const OrderNotPendingError& e) {
        // Paid or cancelled elsewhere meanwhile: nothing was paid here, so say so.
        if (busy.alive()) {
            app.messages().showError(e.message());
            billGone();
        }
        co_return;
    } catch (const std::exception& e) {
        // Logged before the alive() check, so the failure leaves a trace even when the screen is
        // gone.
        qWarning().noquote() << "[Pay] payment failed:" << exceptionMessage(e);
        if (busy.alive())
            app.messages().showError(ReadableErrors::forScreen(e));
        co_return;
    }
    if (!busy.alive())
        co_return; // the payment is stored; nobody is left to tell

    // Starts from the copied amounts, 50000 received for 45000 due giving 5000; for cash, a change
    // value on the receipt takes precedence.
    double changeShown = PaymentRules::change(received, due);
    QString status = PaymentRules::kPaidMessage;
    if (const std::optional<PrintResult>& receipt = result.receipt) {
        if (receipt->success)
            status = QStringLiteral("✓ ") + receipt->message;
        if (cash && receipt->change)
            changeShown = *receipt->change;
    }
    settle();
    // Must come before paid(): a listener that calls reset() would otherwise be refused as still
    // processing.
    setProcessing(false);
    Q_EMIT paid();

    const QStringList failures = result.printFailures();
    QString warning;
    if (!failures.isEmpty()) {
        // The " — " and " / " separators are what MessageCenter::showWarning() splits on to take
        // out no-printer reasons, so a translation of the prefix must keep its dash. The second
        // text goes to the change screen, not through the message centre, and is therefore
        // translated here.
        const QString joined = failures.join(QStringLiteral(" / "));
        app.messages().showWarning(tr("⚠ ໃບສ່ົງພິມບໍ່ໄດ້ — ") + joined);
        warning = tr("⚠ ພິມບໍ່ອອກ — ") + ScreenTexts::translated(joined);
    }
    // Cash always ends on the change screen, which carries the print warning along. Other methods
    // confirm in the message bar, and only when nothing failed, since a success message would
    // replace the warning just shown.
    if (cash) {
        // The change screen says it went well; a red "not enough" from a try before must not stay.
        if (failures.isEmpty())
            app.messages().dismiss();
        Q_EMIT changeDialogRequested(changeShown, warning);
    } else if (failures.isEmpty())
        app.messages().showSuccess(status);
}

} // namespace zolvo
