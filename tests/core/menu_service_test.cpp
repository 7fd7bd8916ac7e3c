// The catalogue: listing order, trimming, ids that are not numbers, restrict rules and picture copies.
#include "db/database.h"
#include "services/image_store.h"
#include "services/menu_service.h"
#include "test_env.h"
#include "utils/app_paths.h"
#include "utils/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// Gives back the full path so a test can pass it straight to the code under test. A short write
// counts as a failure too, and qFatal ends the whole test program, because a helper that returns a
// value cannot use QVERIFY.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file that cannot be opened reads as an empty array, just like an empty file, so callers
// compare the result with bytes known not to be empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Searches the list fetchItems returns, so an item switched to unavailable is found as well. Ids
// are text in MenuItem, hence the number is turned into a string before comparing. A missing id
// ends the program instead of returning a blank item.
MenuItem itemById(MenuService& service, qint64 id)
{
    for (const MenuItem& item : service.fetchItems()) {
        if (item.id == QString::number(id))
            return item;
    }
    qFatal("no item %lld", id);
}
} // namespace

// Every test makes its own TempDataFolder before anything else, so no rows or pictures pass from
// one test to the next and their order does not matter. The database tests rely on the seed: two
// categories, Drinks (1) and Food (2), and four items, of which 1 and 2 belong to Drinks.
class MenuServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void categoriesAreActiveOnesInSortOrder();
    void categoryWithItemsCannotBeDeleted();
    void itemsAreCreatedTrimmedAndAvailable();
    void createItemRefusesANonNumericCategory();
    void updateKeepsPictureAndCategoryWhenNotGiven();
    void idsThatAreNotNumbersDoNothing_data();
    void idsThatAreNotNumbersDoNothing();
    void picturesAreCopiedUnderFreshNames_data();
    void picturesAreCopiedUnderFreshNames();
    void copiesInOneMillisecondDoNotOverwrite();
    void failedCopyRaises();
};

void MenuServiceTest::categoriesAreActiveOnesInSortOrder()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    MenuService service(db);
    // The large sort order puts the new category behind both seeded ones, so it is expected at
    // index 2. The spaces and the tab around the names must be gone when they are read back.
    const qint64 id =
        service.createCategory(QStringLiteral("  Desserts "), QStringLiteral(" ຂອງຫວານ\t"), 1700000000);
    // Written with SQL because createCategory is given no active flag. If the listing stopped
    // filtering on is_active, the count below would be 4 instead of 3.
    db.execute(
        QStringLiteral("INSERT INTO menu_categories (name, sort_order, is_active) VALUES ('Hidden', 0, 0)"));

    const QList<MenuCategory> categories = service.fetchCategories();
    QCOMPARE(categories.size(), 3);
    QCOMPARE(categories[0].name, QStringLiteral("Drinks"));
    QCOMPARE(categories[2].id, QString::number(id));
    QCOMPARE(categories[2].name, QStringLiteral("Desserts"));
    QCOMPARE(categories[2].nameLao, QStringLiteral("ຂອງຫວານ"));

    // An update carries no sort order, so the stored 1700000000 has to survive it and the category
    // stays at index 2.
    service.updateCategory(QString::number(id), QStringLiteral(" Sweets "), QStringLiteral(" ຫວານ "));
    QCOMPARE(service.fetchCategories()[2].name, QStringLiteral("Sweets"));
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT sort_order FROM menu_categories WHERE id = ?"), {id}).toLongLong(),
        1700000000);
}

void MenuServiceTest::categoryWithItemsCannotBeDeleted()
{
    TempDataFolder folder;
    MenuService service(folder.seededDatabase());
    // Drinks still has two items, so the database itself refuses the delete; the service passes
    // that on as a DatabaseError and both categories remain.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, service.deleteCategory(QStringLiteral("1")));
    QCOMPARE(service.fetchCategories().size(), 2);
    service.deleteItem(QStringLiteral("1"));
    service.deleteItem(QStringLiteral("2"));
    // The same call succeeds once both items are gone, which shows that the items were what
    // blocked it.
    service.deleteCategory(QStringLiteral("1"));
    QCOMPARE(service.fetchCategories().size(), 1);
    QCOMPARE(service.fetchCategories()[0].name, QStringLiteral("Food"));
}

void MenuServiceTest::itemsAreCreatedTrimmedAndAvailable()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    MenuService service(db);
    // Hidden before the listing is fetched, so the count of 5 below (four seeded plus one new)
    // also proves that unavailable items are not filtered out.
    service.toggleAvailability(QStringLiteral("4"), false);
    // The price has a fraction so that rounding to whole units anywhere on the way to the database
    // and back would show.
    const qint64 id = service.createItem(QStringLiteral("2"), std::nullopt, QStringLiteral(" Sticky Rice "),
                                         QStringLiteral(" ເຂົ້າໜຽວ "), QStringLiteral("counter"), 5000.5);
    const QList<MenuItem> items = service.fetchItems();
    QCOMPARE(items.size(), 5);
    QCOMPARE(items[0].id, QString::number(id)); // sort order 0 comes before the seeded 1 and 2
    QCOMPARE(items[0].name, QStringLiteral("Sticky Rice"));
    QCOMPARE(items[0].nameLao, QStringLiteral("ເຂົ້າໜຽວ"));
    QCOMPARE(items[0].price, 5000.5);
    QCOMPARE(items[0].station, QStringLiteral("counter"));
    QCOMPARE(items[0].categoryId, QStringLiteral("2"));
    QVERIFY(items[0].isAvailable);
    QCOMPARE(items[0].imagePath, std::nullopt);
    QVERIFY(!itemById(service, 4).isAvailable); // hidden items are still listed

    // The category is valid here, so only the station can cause the refusal. The next call turns
    // this round: a valid station with category 99, which parses as a number but has no row.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             service.createItem(QStringLiteral("2"), std::nullopt, QStringLiteral("X"),
                                                QString(), QStringLiteral("bar"), 1));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             service.createItem(QStringLiteral("99"), std::nullopt, QStringLiteral("X"),
                                                QString(), QStringLiteral("kitchen"), 1));
}

// Creating is stricter than updating or deleting: a category that is not a number raises an error,
// since a new item has no earlier category to fall back on.
void MenuServiceTest::createItemRefusesANonNumericCategory()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    MenuService service(db);
    // Written as try and catch because the message is checked as well as the type. If nothing is
    // thrown, QFAIL records the failure and leaves the test.
    try {
        service.createItem(QStringLiteral("drinks"), std::nullopt, QStringLiteral("X"), QString(),
                           QStringLiteral("kitchen"), 1);
        QFAIL("an item without a category id was stored");
    } catch (const ArgumentError& e) {
        QCOMPARE(e.message(), QStringLiteral("createItem: categoryId not parseable as int"));
    }
    // Still the four seeded items: the refusal left no row behind.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM menu_items")).toLongLong(), 4);
}

void MenuServiceTest::updateKeepsPictureAndCategoryWhenNotGiven()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    MenuService service(db);
    const qint64 id =
        service.createItem(QStringLiteral("1"), QStringLiteral("/pics/a.png"), QStringLiteral("Soda"),
                           QStringLiteral("ໂຊດາ"), QStringLiteral("counter"), 8000);
    // A category that does not parse and a picture of nullopt both mean "keep what is stored",
    // while name, station and price are overwritten by the same call.
    service.updateItem(QString::number(id), QStringLiteral("not-a-number"), std::nullopt,
                       QStringLiteral(" Soda Water "), QStringLiteral("ນ້ຳໂຊດາ"), QStringLiteral("kitchen"),
                       9000);
    MenuItem item = itemById(service, id);
    QCOMPARE(item.imagePath, std::optional<QString>(QStringLiteral("/pics/a.png")));
    QCOMPARE(item.categoryId, QStringLiteral("1"));
    QCOMPARE(item.name, QStringLiteral("Soda Water"));
    QCOMPARE(item.station, QStringLiteral("kitchen"));
    QCOMPARE(item.price, 9000.0);

    // With both values given, the same method replaces them: category 1 becomes 2 and a.png
    // becomes b.png.
    service.updateItem(QString::number(id), QStringLiteral("2"), QStringLiteral("/pics/b.png"),
                       QStringLiteral("Soda"), QStringLiteral("ໂຊດາ"), QStringLiteral("counter"), 9000);
    item = itemById(service, id);
    QCOMPARE(item.imagePath, std::optional<QString>(QStringLiteral("/pics/b.png")));
    QCOMPARE(item.categoryId, QStringLiteral("2"));
}

// Several of these would reach row 1 if read loosely: " 1 " after trimming, "1.0" and "1 OR 1=1"
// if parsing stopped at the first character that is not a digit. The last one has twenty digits,
// beyond the 64-bit maximum of 9223372036854775807.
void MenuServiceTest::idsThatAreNotNumbersDoNothing_data()
{
    QTest::addColumn<QString>("id");
    QTest::addRow("empty") << QString();
    QTest::addRow("word") << QStringLiteral("one");
    QTest::addRow("blank around") << QStringLiteral(" 1 ");
    QTest::addRow("decimal point") << QStringLiteral("1.0");
    QTest::addRow("sql") << QStringLiteral("1 OR 1=1");
    QTest::addRow("too large") << QStringLiteral("99999999999999999999");
}

void MenuServiceTest::idsThatAreNotNumbersDoNothing()
{
    QFETCH(QString, id);
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    MenuService service(db);
    // Whole lists are kept and compared afterwards, so a change to any listed row shows, not just
    // to the row an id might be mistaken for. An exception from one of the calls would fail the
    // test too: bad ids must be ignored quietly.
    const QList<MenuItem> items = service.fetchItems();
    const QList<MenuCategory> categories = service.fetchCategories();
    service.updateCategory(id, QStringLiteral("X"), QStringLiteral("X"));
    service.deleteCategory(id);
    service.updateItem(id, QStringLiteral("1"), QStringLiteral("/x.png"), QStringLiteral("X"),
                       QStringLiteral("X"), QStringLiteral("kitchen"), 1);
    service.toggleAvailability(id, false);
    service.deleteItem(id);
    QCOMPARE(service.fetchItems(), items);
    QCOMPARE(service.fetchCategories(), categories);
}

// The new name is the time in milliseconds, thirteen digits for present-day dates, plus the text
// after the last dot with its case kept: menu.v2.JPG ends in .JPG, not .v2.JPG. A dot at the very
// start, as in .thumb, does not begin an extension.
void MenuServiceTest::picturesAreCopiedUnderFreshNames_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("pattern");
    QTest::addRow("png") << QStringLiteral("photo.png") << QStringLiteral("^\\d{13}\\.png$");
    QTest::addRow("last extension only")
        << QStringLiteral("menu.v2.JPG") << QStringLiteral("^\\d{13}\\.JPG$");
    QTest::addRow("no extension") << QStringLiteral("picture") << QStringLiteral("^\\d{13}$");
    QTest::addRow("hidden file") << QStringLiteral(".thumb") << QStringLiteral("^\\d{13}$");
}

void MenuServiceTest::picturesAreCopiedUnderFreshNames()
{
    QFETCH(QString, source);
    QFETCH(QString, pattern);
    TempDataFolder folder;
    QTemporaryDir outside;
    const QString path = writeFile(outside.path(), source, QByteArrayLiteral("\x89PNG picture bytes"));

    // Taken before the copy, so that the time in the file name must lie between this moment and
    // the check below.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QString copy = ImageStore::copyIntoImages(path);
    const QFileInfo info(copy);
    QCOMPARE(info.absolutePath(), QDir(AppPaths::imagesDir()).absolutePath());
    QVERIFY2(QRegularExpression(pattern).match(info.fileName()).hasMatch(), qPrintable(info.fileName()));
    // The first thirteen characters are the time alone, whatever extension follows.
    const qint64 stamp = info.fileName().left(13).toLongLong();
    QVERIFY(stamp >= before && stamp <= QDateTime::currentMSecsSinceEpoch());
    QCOMPARE(readFile(copy), readFile(path));
}

void MenuServiceTest::copiesInOneMillisecondDoNotOverwrite()
{
    TempDataFolder folder;
    QTemporaryDir outside;
    QStringList copies;
    // Many copies in a tight loop: several land in the same millisecond and must all survive.
    for (int i = 0; i < 20; ++i) {
        // Each source holds its own number, so a copy overwritten by a later one would be seen by
        // its content.
        const QString path =
            writeFile(outside.path(), QStringLiteral("p%1.png").arg(i), QByteArray::number(i));
        copies << ImageStore::copyIntoImages(path);
    }
    // Equal paths collapse in the set, so fewer than 20 entries would mean that two calls returned
    // the same name.
    QCOMPARE(QSet<QString>(copies.begin(), copies.end()).size(), 20);
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(readFile(copies[i]), QByteArray::number(i));
        // A name already taken gets a number before the extension: both 1700000000000.png and
        // 1700000000000-1.png match.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{13}(-\\d+)?\\.png$"))
                     .match(QFileInfo(copies[i]).fileName())
                     .hasMatch(),
                 qPrintable(copies[i]));
    }
}

void MenuServiceTest::failedCopyRaises()
{
    TempDataFolder folder;
    QVERIFY_THROWS_EXCEPTION(StateError,
                             ImageStore::copyIntoImages(folder.appData() + QStringLiteral("/missing.png")));
    // A failed copy must not leave an empty or partial file among the pictures.
    QVERIFY(QDir(AppPaths::imagesDir()).isEmpty());
}

// The tests need no window system, so a plain core application runs them. The class is declared in
// a .cpp, which is why its moc output is included below.
QTEST_GUILESS_MAIN(MenuServiceTest)
#include "menu_service_test.moc"
