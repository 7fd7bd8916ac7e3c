// Prices, names and notes keep their bounds at every service that stores them: an amount the
// screens and receipts can show, names that fit a line of paper, no line breaks in one-line
// fields and no characters that turn the text after them around.
#include "db/database.h"
#include "db/seed.h"
#include "sales_fixture.h"
#include "services/input_bounds.h"
#include "services/menu_service.h"
#include "services/order_service.h"
#include "services/shop_settings_service.h"
#include "services/staff_service.h"
#include "services/tables_service.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// Given as code points, because in a literal these characters are invisible and can reorder the
// source line on the screen.
const QString kRlo = QString(QChar(0x202E));
const QString kLri = QString(QChar(0x2066));
const QString kPdi = QString(QChar(0x2069));

// A table name cannot be a bound parameter, so it is joined to the statement. Pass only fixed
// names, as the tests do.
qint64 count(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}
} // namespace

// The tests create a fresh seeded database each time they run, and a table-driven test runs once
// per row. Refusals are checked twice over: the service must throw an ArgumentError, and the
// tables must be as they were before.
class InputBoundsTest : public QObject
{
    Q_OBJECT

private slots:
    void amounts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("zero") << 0.0 << true;
        QTest::addRow("a coffee") << 15000.0 << true;
        QTest::addRow("the highest") << InputBounds::kMaxAmount << true;
        QTest::addRow("one above the highest") << InputBounds::kMaxAmount + 1 << false;
        QTest::addRow("1e300") << 1e300 << false;
        QTest::addRow("negative") << -1.0 << false;
        // NaN is neither below zero nor above the maximum, since every such comparison with it is
        // false. A check that only looks for values outside the range would accept it.
        QTest::addRow("nan") << std::numeric_limits<double>::quiet_NaN() << false;
        QTest::addRow("infinity") << std::numeric_limits<double>::infinity() << false;
    }

    // The same bound at the menu (new and edited items) and at the sale itself.
    void amounts()
    {
        QFETCH(double, value);
        QFETCH(bool, accepted);
        TempDataFolder folder;
        Database& db = folder.seededDatabase();
        MenuService menu(db);
        const qint64 category = menu.createCategory(QStringLiteral("Drinks"), QStringLiteral("ເຄື່ອງດື່ມ"), 0);
        // The seeded database may already hold menu items, so later counts are compared with this
        // one and not with zero.
        const qint64 itemsBefore = count(db, QStringLiteral("menu_items"));
        // Kept as a function because accepted values run it plainly while refused ones run it
        // inside a try block.
        const auto create = [&] {
            return menu.createItem(QString::number(category), std::nullopt, QStringLiteral("Coffee"),
                                   QStringLiteral("ກາເຟ"), QStringLiteral("kitchen"), value);
        };
        OrderService orders(db);
        // The cart line brings its own price and does not take it from the item just created, so
        // the order service has to check the amount itself.
        const auto sell = [&] {
            orders.createOrder({cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), value), 1)},
                               QStringLiteral("qr"), std::nullopt, 1, 0);
        };
        // Any exception here fails the test, so reaching the count means that menu and sale both
        // took the value.
        if (accepted) {
            create();
            sell();
            QCOMPARE(count(db, QStringLiteral("orders")), 1);
            return;
        }
        // Caught by hand because the message matters too: it has to name the currency, which tells
        // this refusal from other argument errors.
        try {
            create();
            QFAIL("a new item took the price");
        } catch (const ArgumentError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("ກີບ")), qPrintable(e.message()));
        }
        QCOMPARE(count(db, QStringLiteral("menu_items")), itemsBefore);
        // An edit needs an item that exists, so one is made with a valid price. The refused edit
        // must leave its 15000 in place.
        const qint64 coffee =
            menu.createItem(QString::number(category), std::nullopt, QStringLiteral("Coffee"),
                            QStringLiteral("ກາເຟ"), QStringLiteral("kitchen"), 15000);
        QVERIFY_THROWS_EXCEPTION(ArgumentError,
                                 menu.updateItem(QString::number(coffee), QString(), std::nullopt,
                                                 QStringLiteral("Coffee"), QStringLiteral("ກາເຟ"),
                                                 QStringLiteral("kitchen"), value));
        QCOMPARE(db.scalar(QStringLiteral("SELECT price FROM menu_items WHERE id = ?"), {coffee}).toDouble(),
                 15000.0);
        QVERIFY_THROWS_EXCEPTION(ArgumentError, sell());
        // The item's price of 1000 is within bounds, so the refusal can only come from the last
        // argument, which is held to the same limits.
        QVERIFY_THROWS_EXCEPTION(
            ArgumentError,
            orders.createOrder({cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Tea"), 1000), 1)},
                               std::nullopt, std::nullopt, 1, value));
        // Neither refused sale left an order behind.
        QCOMPARE(count(db, QStringLiteral("orders")), 0);
    }

    void oneLineTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addRow("plain") << QStringLiteral("Café Mekong") << QStringLiteral("Café Mekong");
        // A run of breaks becomes one blank, not one blank per character: the pair after Café, the
        // two line feeds, the lone carriage return and U+2028 give four blanks in all.
        QTest::addRow("line breaks of every kind")
            << QStringLiteral("Café\r\nMekong\n\nVientiane\rLao") + QChar(0x2028) + QStringLiteral("PDR")
            << QStringLiteral("Café Mekong Vientiane Lao PDR");
        // The override is removed without a replacement, so the one blank typed before it remains.
        QTest::addRow("right-to-left override")
            << QStringLiteral("Coffee ") + kRlo + QStringLiteral("1 cup") << QStringLiteral("Coffee 1 cup");
        QTest::addRow("isolate") << kLri + QStringLiteral("ກາເຟ") + kPdi << QStringLiteral("ກາເຟ");
        // The limit counts characters, not bytes: a Lao letter takes three bytes in UTF-8, and a
        // name of exactly the maximum length still fits.
        QTest::addRow("the longest name")
            << QString(InputBounds::kMaxNameChars, u'ກ') << QString(InputBounds::kMaxNameChars, u'ກ');
        QTest::addRow("one character too long") << QString(InputBounds::kMaxNameChars + 1, u'x') << QString();
        QTest::addRow("100,000 characters") << QString(100000, u'x') << QString();
    }

    // Every one-line field the receipts and screens show: a menu item's name, a category, a
    // table, a staff member's name and the shop's name. An empty "stored" means refused.
    void oneLineTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TempDataFolder folder;
        Database& db = folder.seededDatabase();
        MenuService menu(db);
        TablesService tables(db);
        StaffService staff(db);
        ShopSettingsService shop(db);
        shop.load();
        const qint64 category = menu.createCategory(QStringLiteral("Drinks"), QString(), 0);

        // Each entry stores the typed text through its service and reads the column back with SQL,
        // so the comparison sees what is in the table. The functions hold references to the locals
        // above and must not outlive this test.
        const QList<std::pair<QString, std::function<QString()>>> fields = {
            {QStringLiteral("menu item"),
             [&] {
                 const qint64 id = menu.createItem(QString::number(category), std::nullopt, typed, typed,
                                                   QStringLiteral("kitchen"), 1000);
                 return db.scalar(QStringLiteral("SELECT name FROM menu_items WHERE id = ?"), {id})
                     .toString();
             }},
            {QStringLiteral("category"),
             [&] {
                 // Both names get the typed text, and the Lao column is the one read back; the
                 // menu item entry reads the other name.
                 const qint64 id = menu.createCategory(typed, typed, 1);
                 return db.scalar(QStringLiteral("SELECT name_lao FROM menu_categories WHERE id = ?"), {id})
                     .toString();
             }},
            {QStringLiteral("table"),
             [&] {
                 const qint64 id = tables.create(typed, typed);
                 return db.scalar(QStringLiteral("SELECT number FROM tables WHERE id = ?"), {id}).toString();
             }},
            {QStringLiteral("staff"),
             [&] {
                 // The last argument is built from a hash of the text, so it stays short and free
                 // of breaks whatever was typed. A refusal is then due to the name.
                 const qint64 id = staff.create(typed, QStringLiteral("pass-1234"), QStringLiteral("cashier"),
                                                QStringLiteral("u") + QString::number(qHash(typed)));
                 return db.scalar(QStringLiteral("SELECT name FROM users WHERE id = ?"), {id}).toString();
             }},
            {QStringLiteral("shop"),
             [&] {
                 // Starts from the current settings and changes the name alone, so nothing else
                 // can cause a refusal.
                 ShopSettings s = shop.settings().value_or(ShopSettings{});
                 s.shopName = typed;
                 shop.updateSettings(s);
                 return db.scalar(QStringLiteral("SELECT name FROM shop WHERE id = 1")).toString();
             }},
        };
        for (const auto& [name, store] : fields) {
            if (stored.isEmpty()) {
                try {
                    store();
                    QFAIL(qPrintable(name + QStringLiteral(": a text too long was stored")));
                } catch (const ArgumentError& e) {
                    // Checks that the message says the text is too long, so an ArgumentError with
                    // another cause does not pass.
                    QVERIFY2(e.message().contains(QStringLiteral("ຍາວເກີນໄປ")), qPrintable(e.message()));
                }
            } else {
                QCOMPARE(store(), stored);
            }
        }
    }

    // Notes keep their lines (in one form) but not their length or direction overrides.
    void notesOnOrderLines()
    {
        TempDataFolder folder;
        Database& db = folder.seededDatabase();
        OrderService orders(db);
        const MenuItem coffee = menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000);
        // The carriage return and line feed become a single line feed, and the override at the end
        // disappears.
        const Order order =
            orders.createOrder({cartLine(coffee, 1, QStringLiteral("less sugar\r\nno ice") + kRlo)},
                               std::nullopt, std::nullopt, 1, 0);
        QCOMPARE(order.items.first().note.value_or(QString()), QStringLiteral("less sugar\nno ice"));
        QVERIFY_THROWS_EXCEPTION(
            ArgumentError,
            orders.createOrder({cartLine(coffee, 1, QString(InputBounds::kMaxNoteChars + 1, u'x'))},
                               std::nullopt, std::nullopt, 1, 0));
        // The one order is the first; the note one character over the limit stopped the second
        // before anything was kept.
        QCOMPARE(count(db, QStringLiteral("orders")), 1);
    }
};

QTEST_GUILESS_MAIN(InputBoundsTest)
#include "input_bounds_test.moc"
