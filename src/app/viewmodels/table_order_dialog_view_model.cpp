/*
 * Backs the dialog for one table's bill: it reads the table's pending orders, hands them to the
 * line model and the whole-bill payment, and runs voids, splits, moves and bill prints on them.
 * m_orders is replaced as a whole through readOrders and setOrders, so an action changes the
 * database first and then reads the table again. The slow actions are detached coroutines:
 * BusyScope drives m_printing while they run, and busy.alive() is asked after a co_await before
 * members are touched. m_open is separate: it tells whether the dialog is still shown, not whether
 * the object exists.
 */
#include "viewmodels/table_order_dialog_view_model.h"

#include "app_context.h"
#include "checkout/checkout_service.h"
#include "db/database.h"
#include "db/password_hasher.h"
#include "models/codes.h"
#include "services/auth_service.h"
#include "services/floor_settings.h"
#include "services/id_text.h"
#include "services/order_service.h"
#include "services/payment_rules.h"
#include "services/print_service.h"
#include "services/readable_errors.h"
#include "services/table_overview.h"
#include "utils/detached.h"
#include "utils/errors.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/message_center.h"
#include "viewmodels/screen_format.h"
#include "viewmodels/screen_text.h"

#include <QCoroFuture>
#include <QDebug>
#include <QVariantMap>
#include <algorithm>

namespace zolvo {

TableOrderDialogViewModel::TableOrderDialogViewModel(QObject* parent)
    : ViewModel(parent), m_payment(new TablePaymentViewModel(this)),
      m_partPayment(new TablePaymentViewModel(this))
{
    setLoading(true); // until the table was read once
    // amountDue, paidSoFar and their texts are all read from m_payment, so its signal has to be
    // passed on for their bindings to refresh.
    connect(m_payment, &PaymentViewModel::amountsChanged, this, &TableOrderDialogViewModel::amountDueChanged);
    connect(m_payment, &PaymentViewModel::processingChanged, this,
            &TableOrderDialogViewModel::processingChanged);
    // A payment may end after dismiss(); the dialog is closed by then, so no further close request
    // goes out.
    connect(m_payment, &PaymentViewModel::paid, this, [this] {
        if (m_open)
            Q_EMIT closeRequested();
    });
    connect(m_payment, &TablePaymentViewModel::billOutdated, this, &TableOrderDialogViewModel::loadDetail);
    connect(m_partPayment, &PaymentViewModel::processingChanged, this,
            &TableOrderDialogViewModel::processingChanged);
    connect(m_partPayment, &TablePaymentViewModel::billOutdated, this,
            &TableOrderDialogViewModel::loadDetail);
    // A part paid: the rest of the table stays on its bill; the dialog closes once nothing is left.
    connect(m_partPayment, &PaymentViewModel::paid, this, [this] {
        if (!m_open)
            return;
        // loadDetail catches a failed read and leaves m_orders as it was. The list is then not
        // empty and the dialog stays open rather than closing on a table that may still owe money.
        loadDetail();
        if (m_orders.isEmpty())
            Q_EMIT closeRequested();
    });
}

QString TableOrderDialogViewModel::paidSoFarText() const
{
    return ScreenFormat::currency(paidSoFar());
}

bool TableOrderDialogViewModel::voidNeedsOwner() const
{
    if (!hasContext())
        return false;
    // A signed-in owner is not asked again. With nobody signed in, the shop's rule decides, as it
    // does for a cashier.
    const std::optional<User>& user = app().auth().currentUser();
    if (user && user->role == role::kOwner)
        return false;
    try {
        return FloorSettings::voidNeedsOwner(app().database());
    } catch (const std::exception& e) {
        // Unreadable rule: ask, rather than let a void through that the owner wanted to approve.
        qWarning().noquote() << "[Tables] void rule:" << exceptionMessage(e);
        return true;
    }
}

QVariantList TableOrderDialogViewModel::splitLines() const
{
    QVariantList out;
    for (const Order& order : m_orders)
        for (const OrderItem& line : order.items) {
            // A cancelled line stays in its order's items, so it has to be skipped here or it
            // would be offered for picking.
            if (line.isCancelled)
                continue;
            out << QVariantMap{{QStringLiteral("lineId"), line.id.value_or(QString())},
                               {QStringLiteral("name"),
                                line.nameLaoSnapshot.isEmpty() ? line.nameSnapshot : line.nameLaoSnapshot},
                               {QStringLiteral("quantity"), line.quantity},
                               {QStringLiteral("price"), line.priceSnapshot}};
        }
    return out;
}

// Moves the picked lines to orders of their own, then loads both sides: the rest goes to m_payment
// through readOrders, the part to m_partPayment. Refused while processing, since a running print
// or payment works on the bill as it stands.
bool TableOrderDialogViewModel::takePicked(const QVariantList& picks)
{
    if (!hasContext() || processing())
        return false;
    QList<SplitPick> chosen;
    for (const QVariant& entry : picks) {
        const QVariantMap pick = entry.toMap();
        const std::optional<qint64> id = parseDecimalId(pick.value(QStringLiteral("lineId")).toString());
        const int quantity = pick.value(QStringLiteral("quantity")).toInt();
        if (id && quantity > 0)
            chosen << SplitPick{*id, quantity};
    }
    if (chosen.isEmpty()) {
        app().messages().showError(tr("ກະລຸນາເລືອກລາຍການທີ່ຈະແຍກ"));
        return false;
    }
    try {
        const std::optional<User>& user = app().auth().currentUser();
        // The returned ids are the orders that make up the part; without a signed-in user the
        // split is recorded with no user id.
        const QList<qint64> part =
            app().checkout().splitOff(chosen, user ? std::optional<qint64>(user->id) : std::nullopt);
        QList<Order> orders;
        for (const qint64 id : part)
            orders << OrderService(app().database()).fetchOrderById(id);
        readOrders();
        m_partPayment->setBill(orders);
        return true;
    } catch (const std::exception& e) {
        // The error may come from a read after splitOff has already returned, so the table is read
        // again instead of relying on the m_orders held from before.
        reportError(e);
        loadDetail();
        return false;
    }
}

QVariantList TableOrderDialogViewModel::sharePlan(int guests) const
{
    QVariantList out;
    // Starts from the whole bill's amount due at this moment, so the plan has to be asked for
    // again once that amount changes.
    const double left = m_payment->amountDue();
    for (const double share : PaymentRules::equalShares(left, guests))
        out << share;
    return out;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the share's place and the guests come from one plan
void TableOrderDialogViewModel::takeShare(double amount, int index, int count)
{
    // Unlike takePicked, nothing is split off: the part payment gets all of m_orders, and only the
    // amount due is narrowed to the share. For the second of three guests, index is 2 and count 3.
    m_partPayment->setShare(m_orders, amount, index, count);
}

void TableOrderDialogViewModel::contextReady()
{
    // The two payments are view-models of their own and need the context before setBill can read
    // earlier payments or pay can reach the checkout.
    m_payment->setContext(context());
    m_partPayment->setContext(context());
}

QString TableOrderDialogViewModel::title() const
{
    // Three forms: table 5 with two orders shows the number of sends, with one order that order's
    // number after a #, and with none just the table.
    const QString table = tr("ໂຕະ ") + m_tableNumber;
    if (m_orders.size() > 1)
        return table + tr("  ·  ສັ່ງ %1 ຄັ້ງ").arg(m_orders.size());
    return m_orders.isEmpty() ? table : table + QStringLiteral("  ·  #") + m_orders.constFirst().orderNumber;
}

QString TableOrderDialogViewModel::amountDueText() const
{
    return ScreenFormat::currency(amountDue());
}

void TableOrderDialogViewModel::open(qint64 tableId, const QString& tableNumber)
{
    m_tableId = tableId;
    m_tableNumber = tableNumber;
    // Set before the read, because reportError stays silent while the dialog counts as closed.
    m_open = true;
    // Sent ahead of the read so that bindings on the table's id and number follow even when the
    // read fails.
    Q_EMIT orderChanged();
    loadDetail();
}

void TableOrderDialogViewModel::readOrders()
{
    // Exceptions pass through to the caller, each of which has its own catch. Loading is cleared
    // after a successful read only.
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
    return {tr("ລູກຄ້າປ່ຽນໃຈ"), tr("ສັ່ງຜິດ"), tr("ອາຫານໝົດ"), tr("ລໍຖ້າດົນເກີນໄປ")};
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): QML's one call passes the dialog's named fields
void TableOrderDialogViewModel::cancelLine(const QString& lineId, const QString& reason,
                                           const QString& ownerPassword)
{
    // The coroutine takes its strings by value: the references held here end with this call, while
    // the coroutine may still be waiting for the password check.
    runDetached(cancelLineAsync(lineId, reason, ownerPassword),
                QStringLiteral("TableOrderDialog.cancelLine"));
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): cancelLine passes its own named fields on
QCoro::Task<> TableOrderDialogViewModel::cancelLineAsync(QString lineId, QString reason,
                                                         QString ownerPassword)
{
    // Tested before BusyScope is made, since the scope itself turns processing() on. This also
    // stops a second tap from voiding while the first is still under way.
    if (!hasContext() || processing())
        co_return;
    const std::optional<qint64> id = parseDecimalId(lineId);
    if (!id)
        co_return;
    BusyScope busy(this, [this](bool on) { setPrinting(on); });
    AppContext& app = this->app(); // outlives every dialog
    try {
        if (voidNeedsOwner()) {
            bool approved = false;
            // The password of any one active owner is enough, so the stored hashes are tried in
            // turn.
            const QList<Row> owners = app.database().query(
                QStringLiteral("SELECT password_hash FROM users WHERE role = 'owner' AND is_active = 1"));
            for (const Row& owner : owners) {
                const QString hash = owner.value(QStringLiteral("password_hash")).toString();
                // An empty password fails without a hash being computed. The co_await gives
                // control back to the event loop, so the dialog can be destroyed during it.
                approved =
                    !ownerPassword.isEmpty() && co_await PasswordHasher::verifyOffThread(ownerPassword, hash);
                if (approved || !busy.alive())
                    break;
            }
            // If the dialog went away during the check, the line is not voided, even when the
            // password was right.
            if (!busy.alive())
                co_return;
            if (!approved) {
                app.messages().showError(translated<TableOrderDialogViewModel>(kOwnerPasswordWrong));
                co_return;
            }
        }
        // The void is recorded for the signed-in user, not for the owner whose password approved
        // it.
        const std::optional<User>& user = app.auth().currentUser();
        OrderService(app.database())
            .voidOrderItem(*id, reason, user ? std::optional<qint64>(user->id) : std::nullopt);
        readOrders();
    } catch (const std::exception& e) {
        if (busy.alive())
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
        // The dialog's own table is left out, as it can be neither target nor source. After a
        // failed read the caller gets an empty list and the message tells why.
        for (const TableInfo& card : cards)
            if (card.id != m_tableId)
                out << QVariantMap{{QStringLiteral("tableId"), card.id},
                                   {QStringLiteral("number"), card.number},
                                   {QStringLiteral("occupied"), card.occupied}};
    } catch (const std::exception& e) {
        qWarning().noquote() << "[Tables] tables for moving:" << exceptionMessage(e);
        app().messages().showError(ReadableErrors::ownTextOrLostLink(e));
    }
    return out;
}

void TableOrderDialogViewModel::moveTo(qint64 tableId)
{
    // Moving needs orders on this table. mergeFrom has no such test, because there the orders come
    // from the other table.
    if (!hasContext() || processing() || m_orders.isEmpty())
        return;
    runDetached(moveAsync(m_tableId, tableId, false), QStringLiteral("TableOrderDialog.moveTo"));
}

void TableOrderDialogViewModel::mergeFrom(qint64 tableId)
{
    if (!hasContext() || processing())
        return;
    runDetached(moveAsync(tableId, m_tableId, true), QStringLiteral("TableOrderDialog.mergeFrom"));
}

QCoro::Task<> TableOrderDialogViewModel::moveAsync(qint64 fromTableId, qint64 toTableId, bool merge)
{
    // moveTo and mergeFrom test the context and processing() before starting this; a direct caller
    // has to do the same.
    BusyScope busy(this, [this](bool on) { setPrinting(on); });
    AppContext& app = this->app(); // outlives every dialog
    // The table named in the message is the one that is not this dialog's. From table id 5,
    // moveTo(8) runs 5 to 8 and mergeFrom(8) runs 8 to 5; both name table 8.
    const qint64 other = merge ? fromTableId : toTableId;
    QString number;
    std::optional<PrintResult> note;
    try {
        // Read before the move, so a failure here ends the action with nothing moved.
        number = app.database()
                     .scalar(QStringLiteral("SELECT number FROM tables WHERE id = ?"), {other})
                     .toString();
        // The result concerns the printed move slip and may be absent; a failed move arrives as an
        // exception instead. A failed slip therefore only turns the success message into a
        // warning.
        note = co_await app.checkout().moveTable(fromTableId, toTableId);
    } catch (const std::exception& e) {
        if (busy.alive()) {
            reportError(e);
            loadDetail();
        }
        co_return;
    }
    if (!busy.alive())
        co_return;
    const QString done = merge ? tr("✓ ລວມໂຕະ %1 ເຂົ້າມາແລ້ວ").arg(number) : tr("✓ ຍ້າຍໄປໂຕະ %1 ແລ້ວ").arg(number);
    // A shop without a counter printer was told so at sign-in; the move itself is what matters here.
    if (note && !note->success && !note->message.contains(PrintService::kNoPrinterMessage))
        app.messages().showWarning(done + tr(" — ໃບແຈ້ງຍ້າຍໂຕະ: ") + note->message);
    else
        app.messages().showSuccess(done);
    // After a merge this table has more orders to show; after a move its orders are gone, so the
    // dialog has no more use.
    if (merge)
        loadDetail();
    else
        Q_EMIT closeRequested();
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
    // The ids are collected before the first co_await, so a reload of m_orders during printing
    // does not alter what is printed.
    QList<qint64> ids;
    for (const Order& order : std::as_const(m_orders))
        ids << order.id.toLongLong();
    PrintResult result;
    try {
        result = co_await app.checkout().printBill(std::move(ids), app.shopSettings().settings());
    } catch (const OrderNotPendingError& e) {
        // Handled apart from other errors because the shown bill is out of date: the table is read
        // again, while a printer or database error leaves the view alone.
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
    // m_orders is replaced first and orderChanged is sent last, so whoever reacts to it finds the
    // lines, the payment and the left-out note already matching the new orders.
    m_orders = std::move(orders);
    m_lines.setOrders(m_orders);
    m_payment->setBill(m_orders);
    // The bill's amount due leaves such an order out (OrderService::balance); the cashier is told.
    const qsizetype leftOut = std::count_if(m_orders.cbegin(), m_orders.cend(),
                                            [](const Order& order) { return order.totalBad(); });
    setLeftOutText(leftOutNote(leftOut));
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
    // The log gets every error, the screen only those that occur while the dialog is open.
    qWarning().noquote() << "[Tables] order dialog:" << exceptionMessage(e);
    if (m_open)
        app().messages().showError(ReadableErrors::forScreen(e));
}

} // namespace zolvo
