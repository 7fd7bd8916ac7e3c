/*
 * Runs the order-taking screen. The setters choose table or walk-in mode, then start() locks it,
 * hands a given table to the cart and loads the menu plus either the table's earlier orders or the
 * list of tables. Item, note, discount and table edits go to the one cart object that the line
 * model and the payment view model also work on, so this class keeps no copy of the sale.
 * submitAsync() turns that cart into a sale request, waits for the checkout, and empties the cart
 * only once the order has been taken.
 */
#include "viewmodels/cashier_screen_view_model.h"

#include "app_context.h"
#include "checkout/checkout_service.h"
#include "providers/cart_provider.h"
#include "services/auth_service.h"
#include "services/menu_service.h"
#include "services/payment_rules.h"
#include "services/readable_errors.h"
#include "services/screen_texts.h"
#include "services/shop_settings_service.h"
#include "services/table_overview.h"
#include "services/tables_service.h"
#include "utils/detached.h"
#include "utils/errors.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/cashier_payment_view_model.h"
#include "viewmodels/message_center.h"
#include "viewmodels/screen_format.h"
#include "viewmodels/screen_text.h"

#include <QDebug>
#include <QUuid>

namespace zolvo {

namespace {
const QString kNoTitle = QStringLiteral("Zolvo Lite");
} // namespace

CashierScreenViewModel::CashierScreenViewModel(QObject* parent)
    : ViewModel(parent), m_cart(new CartProvider(this)), m_menu(new CashierMenuModel(this)),
      m_categories(new CashierCategoryModel(this)), m_lines(new CashierCartModel(m_cart, this)),
      m_payment(new CashierPaymentViewModel(m_cart, this)), m_existing(new TableOrderDialogLineModel(this))
{
    // The screen counts as loading from construction until loadMenu() ends, so an empty menu is
    // not taken for a result before start() has run.
    setLoading(true);
    // The selected index is worked out from the cart's table, not stored, so a cart change has to
    // announce it; selectTable() and clearCart() emit nothing themselves.
    connect(m_cart, &CartProvider::changed, this, &CashierScreenViewModel::selectedTableIndexChanged);
}

void CashierScreenViewModel::contextReady()
{
    connect(&app().shopSettings(), &ShopSettingsService::changed, this,
            &CashierScreenViewModel::titleChanged);
    connect(&app().auth(), &AuthService::changed, this, &CashierScreenViewModel::titleChanged);
    m_payment->setContext(context());
    // Title and user name fall back to fixed values without a context, so bindings read before
    // this point must be evaluated again.
    Q_EMIT titleChanged();
}

CashierScreenViewModel::~CashierScreenViewModel() = default;

std::optional<qint64> CashierScreenViewModel::signedInUserId() const
{
    if (!hasContext() || !app().auth().currentUser())
        return std::nullopt;
    return app().auth().currentUser()->id;
}

QVariant CashierScreenViewModel::tableId() const
{
    return m_tableId ? QVariant(*m_tableId) : QVariant();
}

void CashierScreenViewModel::setTableId(const QVariant& id)
{
    if (m_started)
        return; // the mode is fixed for the life of the screen
    // An empty value means walk-in mode. 7 or "7" gives table 7, while "abc", an invalid or a null
    // value leaves it empty; 0 counts as a real id and selects table mode.
    std::optional<qint64> parsed;
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    if (id.isValid() && !id.isNull() && ok)
        parsed = value;
    if (parsed == m_tableId)
        return;
    m_tableId = parsed;
    Q_EMIT modeChanged();
    Q_EMIT titleChanged();
}

void CashierScreenViewModel::setTableNumber(const QString& number)
{
    if (m_started || number == m_tableNumber)
        return;
    m_tableNumber = number;
    Q_EMIT modeChanged();
    Q_EMIT titleChanged();
}

QString CashierScreenViewModel::title() const
{
    // Table mode reads the number from the cart, not from m_tableNumber, so the title is complete
    // only after start() has called setTable().
    if (m_tableId)
        return tr("ໂຕະ ") + m_cart->tableNumber() + tr(" — ເພີ່ມລາຍການ");
    if (!hasContext() || !app().shopSettings().settings())
        return kNoTitle;
    return app().shopSettings().settings()->shopName;
}

QString CashierScreenViewModel::userName() const
{
    return hasContext() ? app().auth().displayName() : QString();
}

void CashierScreenViewModel::start()
{
    if (m_started || !hasContext())
        return;
    // Set before any loading, so a failed load does not reopen the mode to the setters. A call
    // without a context returns earlier and leaves start() free to run later.
    m_started = true;
    if (m_tableId) {
        // Without a number the id stands in: id 7 with an empty number is shown as table "7".
        const QString number = m_tableNumber.isEmpty() ? QString::number(*m_tableId) : m_tableNumber;
        m_cart->setTable(*m_tableId, number);
        Q_EMIT titleChanged();
    }
    loadMenu();
    if (m_tableId)
        loadExisting();
    else
        loadTables();
}

// Needs m_tableId to be set, as it is dereferenced unchecked; start() calls it in table mode only.
// After a failed read the list is empty and the total 0.
void CashierScreenViewModel::loadExisting()
{
    QList<Order> orders;
    try {
        orders = TableOverview::pendingOfTable(app().database(), *m_tableId);
    } catch (const std::exception& e) {
        // Only a view of what was sent before; the new lines can still be sent.
        qWarning().noquote() << "[Cashier] earlier orders of the table:" << exceptionMessage(e);
    }
    m_existingTotal = orders.isEmpty() ? 0 : TableOverview::combinedBill(orders).total;
    m_existing->setOrders(orders);
    Q_EMIT existingChanged();
}

QString CashierScreenViewModel::existingTotalText() const
{
    return ScreenFormat::currency(m_existingTotal);
}

void CashierScreenViewModel::loadMenu()
{
    setLoading(true);
    setErrorText(QString());
    Q_EMIT menuStateChanged();
    try {
        MenuService menu(app().database());
        // Both lists are fetched before either model is touched, so a failure in the second read
        // cannot leave new categories beside old items.
        QList<MenuCategory> categories = menu.fetchCategories();
        QList<MenuItem> items = menu.fetchItems();
        m_categories->setCategories(std::move(categories));
        m_menu->setItems(std::move(items));
    } catch (const std::exception& e) {
        setErrorText(ScreenTexts::translated(ReadableErrors::ownTextOrLostLink(e)));
    }
    setLoading(false);
    Q_EMIT menuStateChanged();
}

void CashierScreenViewModel::loadTables()
{
    m_tablesLoading = true;
    m_tables.clear();
    try {
        const QList<DiningTable> tables = TablesService(app().database()).fetchActive();
        for (const DiningTable& table : tables)
            m_tables.append({table.id, table.number});
    } catch (const std::exception&) {
        // No tables to offer; the sale can still be paid without one.
        m_tables.clear();
    }
    m_tablesLoading = false;
    Q_EMIT tablesChanged();
    // The index depends on m_tables as well as on the cart: a table the cart already holds gets
    // its entry only once the list is filled.
    Q_EMIT selectedTableIndexChanged();
}

QStringList CashierScreenViewModel::tableLabels() const
{
    // A walk-in sale is take-away unless the cashier picks a table: a cleared cart (after a sale
    // or "ລ້າງ") goes back to it, so no sale lands on a table nobody chose.
    QStringList labels{translated<CashierScreenViewModel>(kTakeAway)};
    for (const auto& table : m_tables)
        labels << tr("ໂຕະ ") + table.second;
    return labels;
}

// Entry 0 is take-away, so list position i is shown as i + 1: the second table gives 2. A cart
// table that is not in the list also gives 0.
int CashierScreenViewModel::selectedTableIndex() const
{
    if (const std::optional<qint64> id = m_cart->tableId())
        for (qsizetype i = 0; i < m_tables.size(); ++i)
            if (m_tables[i].first == *id)
                return int(i) + 1;
    return 0;
}

void CashierScreenViewModel::selectTable(int index)
{
    if (index == 0) {
        m_cart->clearTable();
        return;
    }
    // Reverses the shift of selectedTableIndex(): index 3 picks m_tables[2]. An index outside the
    // list, such as -1, leaves the cart's table as it was.
    if (index < 1 || index > m_tables.size())
        return;
    m_cart->setTable(m_tables[index - 1].first, m_tables[index - 1].second);
}

void CashierScreenViewModel::addItem(const QString& itemId)
{
    const MenuItem* item = m_menu->item(itemId);
    if (!item || !item->isAvailable)
        return;
    m_cart->addItem(*item);
}

void CashierScreenViewModel::increaseItem(const QString& itemId)
{
    // The line's own record, so a reloaded catalogue does not change what the line sells.
    const QList<CartItem> lines = m_cart->items();
    for (const CartItem& line : lines)
        if (line.menuItem.id == itemId) {
            // Availability is not checked here, unlike in addItem(). The local copy of the lines
            // keeps this reference valid while the cart changes.
            m_cart->addItem(line.menuItem);
            return;
        }
}

void CashierScreenViewModel::decreaseItem(const QString& itemId)
{
    m_cart->decreaseItem(itemId);
}

void CashierScreenViewModel::saveNote(const QString& itemId, const QString& note)
{
    m_cart->updateNote(itemId, note.trimmed());
}

QString CashierScreenViewModel::noteOf(const QString& itemId) const
{
    const QList<CartItem> lines = m_cart->items();
    for (const CartItem& line : lines)
        if (line.menuItem.id == itemId)
            return line.note.value_or(QString());
    return {};
}

void CashierScreenViewModel::applyDiscount(const QString& text, bool percent)
{
    const double value = PaymentRules::parsePlainDecimal(text).value_or(0.0);
    // One kind of discount replaces the other, since the unused argument is passed as 0. As a
    // percentage "150" becomes 100 and "abc" becomes 0.
    if (percent)
        m_cart->setDiscount(0, std::clamp(value, 0.0, 100.0));
    else
        m_cart->setDiscount(value, 0);
}

void CashierScreenViewModel::clearDiscount()
{
    m_cart->clearDiscount();
}

void CashierScreenViewModel::clearCart()
{
    // Table and number are read first because clear() drops them. In walk-in mode they are not put
    // back, so the next sale starts as take-away.
    const std::optional<qint64> table = m_cart->tableId();
    const QString number = m_cart->tableNumber();
    m_cart->clear();
    if (m_tableId && table)
        m_cart->setTable(*table, number);
}

void CashierScreenViewModel::setSending(bool on)
{
    // Repeating the current value emits nothing, so more than one place may end the sending state.
    if (m_sending == on)
        return;
    m_sending = on;
    Q_EMIT sendingChanged();
}

void CashierScreenViewModel::submit()
{
    runDetached(submitAsync(), QStringLiteral("CashierScreen.submit"));
}

QCoro::Task<> CashierScreenViewModel::submitAsync()
{
    // m_sending turns away a second tap while the first order is still under way.
    if (m_sending || m_cart->items().isEmpty() || !hasContext())
        co_return;
    AppContext& app = this->app(); // outlives every screen
    BusyScope busy(this, [this](bool on) { setSending(on); });
    SaleRequest sale;
    sale.key = QUuid::createUuid().toString(QUuid::WithoutBraces); // one tap, one order
    // The lines are copied before the wait, so the request does not depend on what happens to the
    // cart during it.
    sale.lines = m_cart->items();
    sale.discount = m_cart->discount();
    sale.tableId = m_cart->tableId();
    sale.userId = signedInUserId();
    CheckoutResult result;
    try {
        result = co_await app.checkout().sendToKitchen(std::move(sale));
    } catch (const std::exception& e) {
        // The screen may have been closed during the wait, so the scope is asked before anything
        // is reported. The cart is not cleared on this path, so the cashier can send it again,
        // under a new key.
        if (busy.alive())
            app.messages().showError(ReadableErrors::forScreen(e));
        co_return;
    }
    if (!busy.alive())
        co_return; // the order stays stored; nobody is left to tell
    m_cart->clear();
    // A failed print does not undo the order: the cart is emptied either way and only the message
    // differs.
    const QStringList failures = result.printFailures();
    if (failures.isEmpty())
        app.messages().showSuccess(tr("✓ ສ່ົງ order ໄປຄົວ/ໜ້າຮ້ານແລ້ວ"));
    else
        app.messages().showWarning(tr("⚠ Order ບັນທຶກສຳເລັດ ແຕ່ພິມບໍ່ໄດ້ — ") + failures.join(QStringLiteral(" / ")));
    // Ends the sending state before the close request, so whoever handles that signal finds the
    // screen idle.
    setSending(false);
    Q_EMIT closeRequested(true);
}

QString CashierScreenViewModel::currency(double amount) const
{
    return ScreenFormat::currency(amount);
}

} // namespace zolvo
