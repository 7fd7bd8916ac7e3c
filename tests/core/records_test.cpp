/*
 * Feeds hand-built rows to the models' fromRow functions and compares the resulting fields, so no
 * database is involved. Two policies are pinned down: many columns fall back to a default when
 * null or missing, while an order's times and a user's username and active flag raise StateError
 * instead. The slots share no mutable state and can run in any order; orderTimeFailures gets its
 * rows from the _data slot of the same name. Further checks cover copying settings with a partial
 * set of changes and the amount of a cart line.
 */
#include "models/cart_item.h"
#include "models/menu_item.h"
#include "models/order.h"
#include "models/shop_settings.h"
#include "models/user.h"
#include "utils/errors.h"

#include <QTest>

using namespace zolvo;

namespace {
// A default-constructed QVariant is invalid and reports isNull(), so it plays the part of an SQL
// NULL in the rows below.
const QVariant null;
// Keys go through fromLatin1 and must therefore stay ASCII or Latin-1. Values have no such limit:
// QVariant decodes a const char* as UTF-8, which is why Lao text can be passed as a plain literal.
Row row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    Row r;
    for (const auto& [k, v] : values)
        r.insert(QString::fromLatin1(k), v);
    return r;
}
} // namespace

// QtTest finds the private slots through the meta-object and runs them, so a new check has to be
// added as a slot. A name ending in _data is not a test itself but supplies the table for its
// namesake.
class RecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void menuItemDefaults()
    {
        const MenuItem item = MenuItem::fromRow(row({{"id", qint64(7)},
                                                     {"name", "Coffee"},
                                                     {"name_lao", null},
                                                     {"price", qint64(15000)},
                                                     {"category_id", qint64(2)},
                                                     {"is_available", null},
                                                     {"station", "bar"}}));
        QCOMPARE(item.id, QStringLiteral("7"));
        // A null name_lao takes the value of name.
        QCOMPARE(item.nameLao, QStringLiteral("Coffee"));
        QCOMPARE(item.price, 15000.0);
        QCOMPARE(item.categoryId, QStringLiteral("2"));
        // Null counts as available here, while a stored 0 further down gives false.
        QVERIFY(item.isAvailable);
        // The stored "bar" is not kept for a menu item and becomes "kitchen", whereas "counter"
        // below survives. Order lines behave differently: there "bar" stays "bar".
        QCOMPARE(item.station, QStringLiteral("kitchen"));
        // nameZh has no fallback to name, so code using it has to handle the empty optional.
        QVERIFY(!item.nameZh.has_value());

        // A row without any columns must still produce an item. QString equality treats null and
        // empty text alike, so these checks accept either.
        const MenuItem empty = MenuItem::fromRow({});
        QCOMPARE(empty.id, QString());
        QCOMPARE(empty.name, QString());
        QCOMPARE(empty.nameLao, QString());
        QCOMPARE(empty.price, 0.0);
        QCOMPARE(MenuItem::fromRow(row({{"station", "counter"}, {"is_available", qint64(0)}})).station,
                 QStringLiteral("counter"));
        QVERIFY(!MenuItem::fromRow(row({{"is_available", qint64(0)}})).isAvailable);
        // A price stored as text is marked, not thrown: the owner must still see and fix the item.
        const MenuItem cheap = MenuItem::fromRow(row({{"price", "cheap"}}));
        QCOMPARE(cheap.price, 0.0);
        // Comparing the whole list also proves that the columns missing from this row are not
        // reported as bad; a default for an absent value is not an error.
        QCOMPARE(cheap.badValues, QStringList{QStringLiteral("price")});
    }

    void orderAndLines()
    {
        // Amounts mix integers and reals because both can come back from storage, and both must
        // end up as double. The unknown extra_column has to be ignored rather than rejected.
        const Row orderRow = row({{"id", qint64(12)},
                                  {"order_number", "20250307-0001"},
                                  {"table_number", null},
                                  {"status", null},
                                  {"subtotal", 42000.0},
                                  {"discount", qint64(5000)},
                                  {"total", 37000.0},
                                  {"created_at", "2025-03-07 09:05:03"},
                                  {"paid_at", "2025-03-07 14:30:00"},
                                  {"created_by_name", "Noy"},
                                  {"extra_column", "ignored"}});
        // The first line leaves quantity and is_cancelled null to reach their defaults; the second
        // leaves id, name and station unset to reach the others.
        const Order order = Order::fromRowWithItems(orderRow, {row({{"id", qint64(1)},
                                                                    {"name_snapshot", "Rice"},
                                                                    {"quantity", null},
                                                                    {"station", "bar"},
                                                                    {"is_cancelled", null}}),
                                                               row({{"id", null},
                                                                    {"name_snapshot", null},
                                                                    {"name_lao_snapshot", "ເຂົ້າ"},
                                                                    {"price_snapshot", qint64(5000)},
                                                                    {"quantity", qint64(3)},
                                                                    {"is_cancelled", qint64(1)}})});
        QCOMPARE(order.id, QStringLiteral("12"));
        QCOMPARE(order.tableNumber, QString());
        QCOMPARE(order.status, QStringLiteral("pending"));
        QCOMPARE(order.discount, 5000.0);
        // The text is read as local time, matching the QDateTime constructor used here, which
        // defaults to local time.
        QCOMPARE(order.createdAt, QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3)));
        QCOMPARE(*order.paidAt, QDateTime(QDate(2025, 3, 7), QTime(14, 30)));
        QCOMPARE(*order.createdByName, QStringLiteral("Noy"));
        QVERIFY(!order.paidByName.has_value());
        QCOMPARE(order.items.size(), 2);
        QCOMPARE(*order.items[0].id, QStringLiteral("1"));
        // A null quantity means one piece, not zero.
        QCOMPARE(order.items[0].quantity, 1);
        QCOMPARE(order.items[0].station, QStringLiteral("bar")); // lines keep what was stored
        QCOMPARE(order.items[0].nameLaoSnapshot, QStringLiteral("Rice"));
        QVERIFY(!order.items[0].isCancelled);
        QVERIFY(!order.items[1].id.has_value());
        // The name fallback runs one way: a missing Lao name is filled from the plain name, but a
        // missing plain name stays empty even though a Lao one exists.
        QCOMPARE(order.items[1].nameSnapshot, QString());
        QCOMPARE(order.items[1].nameLaoSnapshot, QStringLiteral("ເຂົ້າ"));
        QVERIFY(order.items[1].isCancelled);
        QCOMPARE(order.items[1].station, QStringLiteral("kitchen"));

        // Works on a copy in which paid_at is replaced by null. That is a legal unpaid order,
        // unlike a null created_at, which throws in the next test.
        Row withoutPaid = orderRow;
        withoutPaid.insert(QStringLiteral("paid_at"), null);
        QVERIFY(!Order::fromRow(withoutPaid).paidAt.has_value());
    }

    // Each row breaks a single column, so the exception can be traced to it: paid_at is null,
    // hence valid, while created_at is bad, and the last row pairs a good created_at with a bad
    // paid_at.
    void orderTimeFailures_data()
    {
        QTest::addColumn<QVariant>("createdAt");
        QTest::addColumn<QVariant>("paidAt");
        QTest::addRow("created null") << null << null;
        QTest::addRow("created garbage") << QVariant("yesterday") << null;
        // A number is rejected too; it must not be taken for a timestamp.
        QTest::addRow("created number") << QVariant(qint64(5)) << null;
        QTest::addRow("paid garbage") << QVariant("2025-03-07 09:05:03") << QVariant("later");
    }

    void orderTimeFailures()
    {
        QFETCH(QVariant, createdAt);
        QFETCH(QVariant, paidAt);
        QVERIFY_THROWS_EXCEPTION(StateError,
                                 Order::fromRow(row({{"created_at", createdAt}, {"paid_at", paidAt}})));
    }

    void topItemAndUser()
    {
        // An aggregate may arrive as a real, so 3.0 has to become the integer 3.
        QCOMPARE(TopItem::fromRow(row({{"name", "Tea"}, {"count", 3.0}})).count, 3);
        QCOMPARE(TopItem::fromRow(row({{"name", "Tea"}, {"count", 3.0}})).nameLao, QStringLiteral("Tea"));
        QCOMPARE(TopItem::fromRow(row({{"count", null}})).count, 0);

        const User user = User::fromRow(row({{"id", qint64(3)},
                                             {"username", "noy"},
                                             {"name", "Noy"},
                                             {"role", "cashier"},
                                             {"is_active", qint64(1)},
                                             {"password_hash", "secret-hash"}}));
        QVERIFY(user.isActive);
        // The exact comparison ensures that the password_hash supplied in the row does not leak
        // into the printed form.
        QCOMPARE(user.toString(), QStringLiteral("User(id=3, username=noy, role=cashier)"));
        QVERIFY_THROWS_EXCEPTION(StateError, User::fromRow(row({{"id", qint64(3)},
                                                                {"username", null},
                                                                {"name", "N"},
                                                                {"role", "owner"},
                                                                {"is_active", qint64(1)}})));
        // A null is_active throws rather than defaulting, in contrast to a menu item's
        // is_available, so an account never becomes active by omission.
        QVERIFY_THROWS_EXCEPTION(StateError, User::fromRow(row({{"id", qint64(3)},
                                                                {"username", "n"},
                                                                {"name", "N"},
                                                                {"role", "owner"},
                                                                {"is_active", null}})));
    }

    void shopSettingsDefaultsAndCopyWith()
    {
        const ShopSettings s = ShopSettings::fromRow(row({{"name", "Cafe"},
                                                          {"paper_width", null},
                                                          {"vat_enabled", null},
                                                          {"usd_rate", null},
                                                          {"tax_rate", 0.07},
                                                          {"printer_config_json", "{}"},
                                                          {"phone", "020"}}));
        // Null columns give a paper width of 80, VAT off and a rate of 0.
        QCOMPARE(s.paperWidth, 80);
        QVERIFY(!s.vatEnabled);
        QCOMPARE(s.usdRate, 0);

        ShopSettingsChanges only;
        // Fields left unset in the changes keep their old value. Comparing whole objects catches
        // an unrelated field being altered along with usdRate.
        only.usdRate = 25000;
        const ShopSettings changed = s.copyWith(only);
        ShopSettings expected = s;
        expected.usdRate = 25000;
        QCOMPARE(changed, expected);

        ShopSettingsChanges many;
        // Assigning even a null QString counts as a change, which is how "020" gets cleared;
        // leaving the field untouched would keep it.
        many.phone = QString();
        many.vatEnabled = true;
        many.paperWidth = 58;
        const ShopSettings c2 = s.copyWith(many);
        QCOMPARE(*c2.phone, QString()); // cleared to empty text, still present
        QVERIFY(c2.vatEnabled);
        QCOMPARE(c2.paperWidth, 58);
        QCOMPARE(c2.taxRate, 0.07);
        QCOMPARE(*c2.printerConfigJson, QStringLiteral("{}"));
    }

    void cartLineAmount()
    {
        // The amount is price times quantity: 15000 × 2 = 30000.
        CartItem line{MenuItem::fromRow(row({{"price", 15000.0}})), 2, std::nullopt};
        QCOMPARE(line.lineAmount(), 30000.0);
    }
};

// No application object is created, which is enough for pure value conversions. The .moc include
// after it is required because a Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(RecordsTest)
#include "records_test.moc"
