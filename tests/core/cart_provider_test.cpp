// The cart: one line per item, the discount rules, handed-out copies and change notifications.
#include "providers/cart_provider.h"
#include "sales_fixture.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <limits>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
const MenuItem kCoffee = menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 25000);
const MenuItem kTea = menuItem(QStringLiteral("2"), QStringLiteral("Tea"), 12500);
// 15 percent of 12345 is 1851.75, so this price shows whether a percent discount is floored or
// rounded.
const MenuItem kOdd = menuItem(QStringLiteral("3"), QStringLiteral("Odd"), 12345);

using Step = std::function<void(CartProvider&)>;
} // namespace

// QTest keeps row values in QVariant, so the step's std::function type must be registered before
// addColumn and QFETCH can use it. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Step)

class CartProviderTest : public QObject
{
    Q_OBJECT

private slots:
    void sameItemGrowsOneLine();
    void decreaseRemovesAtOneAndIgnoresUnknownIds();
    void noteIsStoredAsGivenAndNeverSplitsLines();
    void discountRules_data();
    void discountRules();
    void discountKindsReplaceEachOther();
    void itemsIsASnapshotOfTheLines();
    void clearReturnsToTheCreatedState();
    void notifiesOnceAfterEachChangingCall_data();
    void notifiesOnceAfterEachChangingCall();
};

// Tea and coffee are added in turns, so a cart that only compared with the last line would end up
// with too many lines. Lines keep the order in which their items first came in.
void CartProviderTest::sameItemGrowsOneLine()
{
    CartProvider cart;
    cart.addItem(kTea);
    cart.addItem(kCoffee);
    cart.addItem(kTea);
    cart.addItem(kTea);
    // A reloaded catalogue record with a new price still joins the existing line at its old price.
    MenuItem repriced = kCoffee;
    repriced.price = 1;
    cart.addItem(repriced);

    const QList<CartItem> lines = cart.items();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].menuItem.id, kTea.id);
    QCOMPARE(lines[0].quantity, 3);
    QCOMPARE(lines[1].menuItem.price, 25000.0);
    QCOMPARE(lines[1].quantity, 2);
    QCOMPARE(cart.itemCount(), 5);
    // This is 37500 + 50000 = 87500. Had the second coffee been charged at its new price of 1, the
    // sum would be 62501.
    QCOMPARE(cart.subtotal(), 3 * 12500.0 + 2 * 25000.0);
}

void CartProviderTest::decreaseRemovesAtOneAndIgnoresUnknownIds()
{
    CartProvider cart;
    cart.addItem(kTea);
    cart.addItem(kCoffee);
    cart.addItem(kCoffee);
    // Coffee stands at 2, so this leaves its line in place with 1.
    cart.decreaseItem(kCoffee.id);
    QCOMPARE(cart.items()[1].quantity, 1);
    // Tea stands at 1, so its whole line goes instead of staying with quantity 0, and coffee moves
    // up to index 0.
    cart.decreaseItem(kTea.id);
    QCOMPARE(cart.items().size(), 1);
    QCOMPARE(cart.items()[0].menuItem.id, kCoffee.id);
    cart.decreaseItem(QStringLiteral("01")); // ids compare as exact text
    QCOMPARE(cart.itemCount(), 1);
}

void CartProviderTest::noteIsStoredAsGivenAndNeverSplitsLines()
{
    CartProvider cart;
    cart.addItem(kTea);
    // The spaces at both ends are part of the check: the note must come back untrimmed, also after
    // a further addItem on the same line.
    cart.updateNote(kTea.id, QStringLiteral("  no ice "));
    cart.addItem(kTea);
    QCOMPARE(cart.items().size(), 1);
    QCOMPARE(cart.items()[0].quantity, 2);
    QCOMPARE(cart.items()[0].note, std::optional<QString>(QStringLiteral("  no ice ")));
    // Clearing a note leaves a present optional with an empty string, not nullopt. QString
    // compares null and empty as equal, so the check does not tell those two apart.
    cart.updateNote(kTea.id, QString());
    QCOMPARE(cart.items()[0].note, std::optional<QString>(QString()));
    // A note for an item that is not in the cart is dropped and must not create a line for it.
    cart.updateNote(kCoffee.id, QStringLiteral("lost"));
    QCOMPARE(cart.items().size(), 1);
}

// Amount and percent are the input to setDiscount; subtotal, discount and total are what the cart
// must then report.
void CartProviderTest::discountRules_data()
{
    QTest::addColumn<QList<CartItem>>("lines");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("total");

    const QList<CartItem> mixed = {cartLine(kCoffee, 2), cartLine(kTea, 1)};
    const QList<CartItem> odd = {cartLine(kOdd, 1)};
    const QList<CartItem> tea = {cartLine(kTea, 1)};
    const QList<CartItem> fraction = {cartLine(menuItem(QStringLiteral("9"), QStringLiteral("F"), 100.5), 1)};
    QTest::addRow("none") << mixed << 0.0 << 0.0 << 62500.0 << 0.0 << 62500.0;
    QTest::addRow("percent 10") << mixed << 0.0 << 10.0 << 62500.0 << 6250.0 << 56250.0;
    // 1851.75 is cut to 1851, and the total is taken from the floored discount: 12345 - 1851 =
    // 10494.
    QTest::addRow("percent floors to whole kip") << odd << 0.0 << 15.0 << 12345.0 << 1851.0 << 10494.0;
    QTest::addRow("percent wins over amount") << odd << 5000.0 << 15.0 << 12345.0 << 1851.0 << 10494.0;
    QTest::addRow("amount capped at subtotal") << tea << 20000.0 << 0.0 << 12500.0 << 12500.0 << 0.0;
    // Flooring belongs to the percent rule alone; a fixed amount of 0.5 is taken off as it is.
    QTest::addRow("amount keeps its fraction") << tea << 0.5 << 0.0 << 12500.0 << 0.5 << 12499.5;
    QTest::addRow("empty cart") << QList<CartItem>() << 0.0 << 10.0 << 0.0 << 0.0 << 0.0;
    QTest::addRow("empty cart with amount") << QList<CartItem>() << 5000.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // The percent is held to 100 first, which gives 100.5, and flooring then leaves 100. The last
    // 0.5 stays payable, so even a full percent discount need not bring the total to zero.
    QTest::addRow("percent above 100") << fraction << 0.0 << 150.0 << 100.5 << 100.0 << 0.5;
    QTest::addRow("negative percent") << tea << 0.0 << -5.0 << 12500.0 << 0.0 << 12500.0;
    QTest::addRow("negative amount") << tea << -300.0 << 0.0 << 12500.0 << 0.0 << 12500.0;
    // Comparisons with NaN are false, so a plain range check can let it through. Both inputs must
    // end up as no discount.
    QTest::addRow("not a number") << tea << std::numeric_limits<double>::quiet_NaN()
                                  << std::numeric_limits<double>::quiet_NaN() << 12500.0 << 0.0 << 12500.0;
}

void CartProviderTest::discountRules()
{
    QFETCH(QList<CartItem>, lines);
    QFETCH(double, amount);
    QFETCH(double, percent);
    QFETCH(double, subtotal);
    QFETCH(double, discount);
    QFETCH(double, total);

    CartProvider cart;
    for (const CartItem& line : lines) {
        // addItem takes one unit per call, so a line of quantity 2 is replayed as two calls.
        for (qint64 i = 0; i < line.quantity; ++i)
            cart.addItem(line.menuItem);
    }
    cart.setDiscount(amount, percent);
    QCOMPARE(cart.subtotal(), subtotal);
    QCOMPARE(cart.discount(), discount);
    QCOMPARE(cart.total(), total);
    // The flag follows the money taken off, not the setting: 10 percent on an empty cart counts as
    // no discount.
    QCOMPARE(cart.hasDiscount(), discount > 0);
    // The stored settings must be in range too, not just the result. A stored NaN would fail these
    // comparisons.
    QVERIFY(cart.discountPercent() >= 0 && cart.discountPercent() <= 100);
    QVERIFY(cart.discountAmount() >= 0);
}

void CartProviderTest::discountKindsReplaceEachOther()
{
    CartProvider cart;
    cart.addItem(kCoffee);
    cart.setDiscount(5000);
    // Setting a percent resets the earlier 5000 to 0, and 10 percent of 25000 gives 2500. The call
    // with 3000 below goes the other way and resets the percent.
    cart.setDiscount(0, 10);
    QCOMPARE(cart.discountAmount(), 0.0);
    QCOMPARE(cart.discount(), 2500.0);
    cart.setDiscount(3000);
    QCOMPARE(cart.discountPercent(), 0.0);
    QCOMPARE(cart.discount(), 3000.0);
    cart.clearDiscount();
    QVERIFY(!cart.hasDiscount());
}

void CartProviderTest::itemsIsASnapshotOfTheLines()
{
    CartProvider cart;
    cart.addItem(kTea);
    // The list is held across two changes to the cart, one adding a line and one removing the line
    // it shows, and must still hold the single tea.
    const QList<CartItem> before = cart.items();
    cart.addItem(kCoffee);
    cart.decreaseItem(kTea.id);
    QCOMPARE(before.size(), 1);
    QCOMPARE(before[0].menuItem.id, kTea.id);
    QCOMPARE(cart.items().size(), 1);
    QCOMPARE(cart.items()[0].menuItem.id, kCoffee.id);
}

void CartProviderTest::clearReturnsToTheCreatedState()
{
    CartProvider cart;
    // A new cart already shows the dash as its table number, so clear has to put the dash back
    // rather than an empty text.
    QCOMPARE(cart.tableNumber(), QStringLiteral("—"));
    cart.setTable(4, QStringLiteral("A4"));
    cart.addItem(kTea);
    cart.setDiscount(0, 20);
    QCOMPARE(cart.tableId(), std::optional<qint64>(4));
    cart.clear();
    QVERIFY(cart.items().isEmpty());
    QCOMPARE(cart.tableId(), std::nullopt);
    QCOMPARE(cart.tableNumber(), QStringLiteral("—"));
    QCOMPARE(cart.discountPercent(), 0.0);
    QCOMPARE(cart.discountAmount(), 0.0);
}

// The count depends on whether the call finds its target, not on whether a value differs: setting
// the same note, discount or table still notifies, while an unknown id stays silent.
void CartProviderTest::notifiesOnceAfterEachChangingCall_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("expected");
    // Each step runs on a cart holding one tea with note "n", table 1 "T1" and an amount of 500.
    QTest::addRow("add known item") << Step([](CartProvider& c) { c.addItem(kTea); }) << 1;
    QTest::addRow("add new item") << Step([](CartProvider& c) { c.addItem(kCoffee); }) << 1;
    QTest::addRow("decrease known") << Step([](CartProvider& c) { c.decreaseItem(kTea.id); }) << 1;
    QTest::addRow("decrease unknown") << Step([](CartProvider& c) { c.decreaseItem(kCoffee.id); }) << 0;
    QTest::addRow("new note") << Step([](CartProvider& c) { c.updateNote(kTea.id, QStringLiteral("m")); })
                              << 1;
    QTest::addRow("same note") << Step([](CartProvider& c) { c.updateNote(kTea.id, QStringLiteral("n")); })
                               << 1;
    QTest::addRow("note unknown") << Step([](CartProvider& c) {
        c.updateNote(kCoffee.id, QStringLiteral("m"));
    }) << 0;
    QTest::addRow("new discount") << Step([](CartProvider& c) { c.setDiscount(0, 5); }) << 1;
    QTest::addRow("same discount") << Step([](CartProvider& c) { c.setDiscount(500); }) << 1;
    QTest::addRow("clear discount") << Step([](CartProvider& c) { c.clearDiscount(); }) << 1;
    QTest::addRow("new table") << Step([](CartProvider& c) { c.setTable(2, QStringLiteral("T2")); }) << 1;
    QTest::addRow("same table") << Step([](CartProvider& c) { c.setTable(1, QStringLiteral("T1")); }) << 1;
    QTest::addRow("clear") << Step([](CartProvider& c) { c.clear(); }) << 1;
    // The second clear meets an already empty cart and still notifies, hence 2.
    QTest::addRow("clear twice") << Step([](CartProvider& c) {
        c.clear();
        c.clear();
    }) << 2;
}

void CartProviderTest::notifiesOnceAfterEachChangingCall()
{
    QFETCH(Step, step);
    QFETCH(int, expected);
    CartProvider cart;
    cart.addItem(kTea);
    cart.updateNote(kTea.id, QStringLiteral("n"));
    cart.setTable(1, QStringLiteral("T1"));
    cart.setDiscount(500);
    // The spy starts after the four setup calls, so their own notifications are not counted.
    QSignalSpy spy(&cart, &CartProvider::changed);
    step(cart);
    QCOMPARE(spy.count(), expected);
}

QTEST_GUILESS_MAIN(CartProviderTest)
#include "cart_provider_test.moc"
