// The menu page's logic: categories, items, prices, pictures and the availability switch.
#include "back_office_fixture.h"
#include "back_office_screen.h"
#include "file_dialog_helpers.h"
#include "model_checks.h"
#include "png_fixture.h"
#include "services/menu_service.h"
#include "services/readable_errors.h"
#include "utils/app_paths.h"
#include "viewmodels/menu_management_item_form_view_model.h"
#include "viewmodels/menu_management_view_model.h"

#include <QDir>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// The fixture reports a message as its kind followed by its text, so one comparison checks both.
// An empty string means that nothing was reported.
const QString kInfo = QStringLiteral("info:");
const QString kError = QStringLiteral("error:");

// Returns the full path, or an empty string when the file cannot be opened. Empty bytes still
// create a file, which the "empty file" row below needs. The file is closed when the function
// returns, so the path can be read straight away.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.fileName();
}

// The content is PNG whatever the name says, so a test can vary the spelling of the extension
// without changing the picture itself.
QString writePicture(const QString& folder, const QString& name, QSize size = {64, 48})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    return writeFile(folder, name, qtPng(image));
}

// Looks through the rows the view model holds now, so a change made elsewhere shows up after
// load(). The first match wins. Without a match the map is empty, and reading a field from it
// gives an empty string or false; check isEmpty() where absence matters.
QVariantMap itemNamed(MenuManagementViewModel& vm, const QString& nameLao)
{
    for (const QVariantMap& row : vm.items()->rows())
        if (row.value(QStringLiteral("nameLao")).toString() == nameLao)
            return row;
    return {};
}

// Lists plain files by name. A folder that does not exist gives an empty list too.
QStringList imagesOnDisk()
{
    return QDir(AppPaths::imagesDir()).entryList(QDir::Files);
}
} // namespace

// Most tests here call the view models directly on a BackOfficeFixture, whose database and last
// message they inspect. The two view models share the fixture's context but not their state: the
// form writes an item, and the list shows it after load(). The tests that create a RunningApp
// repeat the main paths through the real page. The fixture is declared first in each test, so it
// is destroyed last, after the objects that use its context.
class MenuManagementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void categoriesAreNamedAndSorted();
    void aCategoryWithItemsStays();
    void priceField_data();
    void priceField();
    void itemsNeedALaoNameAndACategory();
    void editingKeepsPictureAndRoundsPrice();
    void listShowsCategoryPriceAndStation();
    void availabilitySwitchStoresOrSaysWhy();
    void chosenPictureIsCopiedAtOnce();
    void failedPictureCopyIsShown();
    void unsuitablePicturesAreRefused_data();
    void unsuitablePicturesAreRefused();
    void categoriesOnScreen();
    void itemsOnScreen();
    void newItemStation_data();
    void newItemStation();
    void itemDialogScrollsAndAsks_data();
    void itemDialogScrollsAndAsks();
};

// Covers how names are stored: blanks around them are cut, and a blank second name takes over the
// Lao one. An empty id adds a category, a filled one changes the category it belongs to.
void MenuManagementTest::categoriesAreNamedAndSorted()
{
    BackOfficeFixture f;
    MenuManagementViewModel vm;
    // Runs before setContext(), which fills the lists by itself, so the first loading of rows is
    // already covered.
    checkModels(&vm);
    vm.setContext(f.context.get());
    QCOMPARE(vm.categories()->count(), 2);

    vm.saveCategory({}, QStringLiteral("  ຂອງຫວານ "), QStringLiteral("  "));
    // With both names empty there is nothing to fall back on, so the stored name stays empty as
    // well.
    vm.saveCategory({}, QString(), QString()); // stored empty, on purpose: nothing is checked
    QCOMPARE(f.message(), QString());
    QCOMPARE(vm.categories()->count(), 4);
    // The two seeded categories hold places 0 and 1, so the new ones are found at 2 and 3, in the
    // order they were saved.
    const QVariantMap sweet = vm.categories()->at(2);
    QCOMPARE(sweet.value(QStringLiteral("nameLao")).toString(), QStringLiteral("ຂອງຫວານ"));
    QCOMPARE(sweet.value(QStringLiteral("name")).toString(), QStringLiteral("ຂອງຫວານ"));
    QCOMPARE(vm.categories()->at(3).value(QStringLiteral("name")).toString(), QString());

    // The changed category keeps its place 2, and the four choices below show that no fifth one
    // was added.
    vm.saveCategory(sweet.value(QStringLiteral("id")).toString(), QStringLiteral("ຂອງຫວານ"),
                    QStringLiteral(" Dessert "));
    QCOMPARE(vm.categories()->at(2).value(QStringLiteral("name")).toString(), QStringLiteral("Dessert"));
    QCOMPARE(vm.categoryChoices().size(), 4);
}

void MenuManagementTest::aCategoryWithItemsStays()
{
    BackOfficeFixture f;
    MenuManagementViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    const QString drinks = vm.categories()->at(0).value(QStringLiteral("id")).toString();

    // Coffee and tea still belong to this category, so the deletion must be refused with a reason
    // and leave both categories in place.
    vm.deleteCategory(drinks);
    QCOMPARE(f.message(), kError + MenuManagementViewModel::kCategoryInUse);
    QCOMPARE(vm.categories()->count(), 2);

    // The refusal would otherwise still be there when the empty message is checked below.
    f.clearMessage();
    vm.deleteItem(itemNamed(vm, QStringLiteral("ກາເຟລາວ")).value(QStringLiteral("id")).toString());
    vm.deleteItem(itemNamed(vm, QStringLiteral("ຊາເຢັນ")).value(QStringLiteral("id")).toString());
    // The same call succeeds once its two items are gone. The two items left in the list belong to
    // the other category.
    vm.deleteCategory(drinks);
    QCOMPARE(f.message(), QString());
    QCOMPARE(vm.categories()->count(), 1);
    QCOMPARE(vm.items()->count(), 2);
}

void MenuManagementTest::priceField_data()
{
    QTest::addColumn<QString>("typed");
    // A null QVariant differs from one that holds 0.0, so a price of zero can be expected as valid
    // while an empty field is refused.
    QTest::addColumn<QVariant>("stored"); // null: refused

    QTest::addRow("grouped") << QStringLiteral("25,000") << QVariant(25000.0);
    QTest::addRow("blanks around") << QStringLiteral("  18000 ") << QVariant(18000.0);
    QTest::addRow("fraction") << QStringLiteral("1,234.5") << QVariant(1234.5);
    QTest::addRow("zero") << QStringLiteral("0") << QVariant(0.0);
    QTest::addRow("empty") << QString() << QVariant();
    QTest::addRow("letters") << QStringLiteral("abc") << QVariant();
    // The whole text has to be a number; reading just the leading 12 would store a price nobody
    // typed.
    QTest::addRow("number then letters") << QStringLiteral("12 kip") << QVariant();
    // Qt's number parsing accepts "nan" and "inf" as doubles, so a successful conversion alone
    // does not make a usable price.
    QTest::addRow("not a number") << QStringLiteral("nan") << QVariant();
    QTest::addRow("infinite") << QStringLiteral("inf") << QVariant();
}

// Runs each typed price through a complete save. A good one must give one saved signal and one new
// row; a bad one must name the price field, emit nothing and store nothing.
void MenuManagementTest::priceField()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    BackOfficeFixture f;
    MenuManagementViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    MenuManagementItemFormViewModel form;
    form.setContext(f.context.get());
    QSignalSpy saved(&form, &MenuManagementItemFormViewModel::saved);

    // No category is set after this, so the form has to preselect the first choice. The categoryId
    // check at the end relies on that.
    form.startNew(vm.categoryChoices());
    form.setNameLao(QStringLiteral(" ນ້ຳໝາກພ້າວ "));
    form.setPriceText(typed);
    form.save();
    // The form and the list are separate view models, so the new row has to be read from the
    // database before it can be found.
    vm.load();
    // The search uses the name without the blanks typed above, so finding the row also proves that
    // the name was trimmed.
    const QVariantMap row = itemNamed(vm, QStringLiteral("ນ້ຳໝາກພ້າວ"));
    if (stored.isNull()) {
        QCOMPARE(form.formError(), MenuManagementItemFormViewModel::kBadPrice);
        QCOMPARE(form.errorField(), QStringLiteral("priceText"));
        QCOMPARE(saved.count(), 0);
        QVERIFY(row.isEmpty());
        return;
    }
    QCOMPARE(saved.count(), 1);
    QCOMPARE(row.value(QStringLiteral("price")).toDouble(), stored.toDouble());
    // The first category holds the drinks, which print at the counter.
    QCOMPARE(row.value(QStringLiteral("station")).toString(), QStringLiteral("counter"));
    QCOMPARE(row.value(QStringLiteral("isAvailable")).toBool(), true);
    QCOMPARE(row.value(QStringLiteral("categoryId")).toString(),
             vm.categories()->at(0).value(QStringLiteral("id")).toString());
}

void MenuManagementTest::itemsNeedALaoNameAndACategory()
{
    BackOfficeFixture f;
    // Items go before their categories, so that no item is left pointing to a category that is
    // gone.
    f.db.execute(QStringLiteral("DELETE FROM menu_items"));
    f.db.execute(QStringLiteral("DELETE FROM menu_categories"));
    MenuManagementViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    // canAddItem() is more than a query: when it returns false it also reports why, which the next
    // line checks.
    QVERIFY(!vm.canAddItem());
    QCOMPARE(f.message(), kInfo + MenuManagementViewModel::kNoCategoryYet);

    vm.saveCategory({}, QStringLiteral("ອາຫານ"), {});
    // Cleared so that the empty message below can be credited to the second canAddItem() call.
    f.clearMessage();
    QVERIFY(vm.canAddItem());
    QCOMPARE(f.message(), QString());

    MenuManagementItemFormViewModel form;
    form.setContext(f.context.get());
    form.startNew(vm.categoryChoices());
    // The price is valid here, so the refusal can come from nothing but the blank name.
    form.setNameLao(QStringLiteral("   "));
    form.setPriceText(QStringLiteral("100"));
    form.save();
    QCOMPARE(form.formError(), MenuManagementItemFormViewModel::kNameAndCategoryNeeded);
    QCOMPARE(form.errorField(), QStringLiteral("nameLao"));
    // Now the name is good and the category is missing. The message text is the same in both
    // cases, so errorField is what tells the page where to point.
    form.setNameLao(QStringLiteral("ເຝີ"));
    form.setCategoryId({});
    form.save();
    QCOMPARE(form.formError(), MenuManagementItemFormViewModel::kNameAndCategoryNeeded);
    QCOMPARE(form.errorField(), QStringLiteral("categoryId"));
    vm.load();
    QCOMPARE(vm.items()->count(), 0);
}

// Opens an existing item, changes two fields and saves. What was not touched, such as the picture
// and the availability, must survive the round trip.
void MenuManagementTest::editingKeepsPictureAndRoundsPrice()
{
    BackOfficeFixture f;
    const QString picture = writePicture(f.folder.appData(), QStringLiteral("coffee.png"));
    // The fraction is written by SQL so that the form meets a price that is not whole. 15000.6 is
    // shown as 15001, and saving without touching the field stores 15001.
    f.db.execute(
        QStringLiteral("UPDATE menu_items SET price = 15000.6, image_path = ? WHERE name = 'Lao Coffee'"),
        {picture});
    MenuManagementViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    MenuManagementItemFormViewModel form;
    form.setContext(f.context.get());

    form.startEdit(itemNamed(vm, QStringLiteral("ກາເຟລາວ")));
    QVERIFY(!form.isNew());
    QCOMPARE(form.priceText(), QStringLiteral("15001"));
    QCOMPARE(form.station(), QStringLiteral("counter"));
    // The path lies outside the folder for copied pictures, and it is kept as it is, since no new
    // picture is chosen.
    QCOMPARE(form.imagePath(), picture);
    form.setName(QStringLiteral(" Lao coffee "));
    form.setStation(QString()); // a cleared drop-down means the kitchen
    form.save();
    vm.load();

    const QVariantMap row = itemNamed(vm, QStringLiteral("ກາເຟລາວ"));
    QCOMPARE(row.value(QStringLiteral("price")).toDouble(), 15001.0);
    QCOMPARE(row.value(QStringLiteral("name")).toString(), QStringLiteral("Lao coffee"));
    QCOMPARE(row.value(QStringLiteral("station")).toString(), QStringLiteral("kitchen"));
    QCOMPARE(row.value(QStringLiteral("imagePath")).toString(), picture);
    QCOMPARE(row.value(QStringLiteral("isAvailable")).toBool(), true);
}

// The subtitle joins the category, the rounded and grouped price, and the station. The half in
// 12000.5 goes up, giving 12,001.
void MenuManagementTest::listShowsCategoryPriceAndStation()
{
    BackOfficeFixture f;
    f.db.execute(QStringLiteral("UPDATE menu_items SET price = 12000.5 WHERE name = 'Iced Tea'"));
    // Deactivating the category takes it off the category list, while its items stay listed and
    // must still show a subtitle.
    f.db.execute(QStringLiteral("UPDATE menu_categories SET is_active = 0 WHERE name = 'Food'"));
    MenuManagementViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    QCOMPARE(itemNamed(vm, QStringLiteral("ຊາເຢັນ")).value(QStringLiteral("subtitle")).toString(),
             QStringLiteral("ເຄື່ອງດື່ມ · 12,001 ກີບ · ໜ້າຮ້ານ"));
    // A category that is not listed any more shows a dash.
    QCOMPARE(itemNamed(vm, QStringLiteral("ລາບໝູ")).value(QStringLiteral("subtitle")).toString(),
             QStringLiteral("— · 35,000 ກີບ · ຄົວ"));
    QCOMPARE(itemNamed(vm, QStringLiteral("ລາບໝູ")).value(QStringLiteral("imageUrl")).toString(), QString());
}

void MenuManagementTest::availabilitySwitchStoresOrSaysWhy()
{
    BackOfficeFixture f;
    MenuManagementViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    const QString tea = itemNamed(vm, QStringLiteral("ຊາເຢັນ")).value(QStringLiteral("id")).toString();
    // Created after the first load, so it counts resets caused by the switch and by the later
    // load() and not those of the setup.
    QSignalSpy reset(vm.items(), &QAbstractItemModel::modelReset);

    vm.setAvailability(tea, false);
    QCOMPARE(f.message(), QString());
    // Reads the rows again, so the value checked next comes from the database and not from what
    // the list remembered.
    vm.load();
    QCOMPARE(itemNamed(vm, QStringLiteral("ຊາເຢັນ")).value(QStringLiteral("isAvailable")).toBool(), false);
    QCOMPARE(reset.count(), 0); // same rows: the list keeps its place

    // A write that fails is told, and the switch shows what is stored.
    f.db.execute(QStringLiteral("CREATE TRIGGER refuse_toggle BEFORE UPDATE OF is_available ON menu_items "
                                "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    vm.setAvailability(tea, true);
    QCOMPARE(f.message(), kError + ReadableErrors::kCannotWrite); // the technical text goes to the log
    // True was asked for, but false is still stored, so the row must show false. The test does not
    // call load() here; the view model has to correct the row itself.
    QCOMPARE(itemNamed(vm, QStringLiteral("ຊາເຢັນ")).value(QStringLiteral("isAvailable")).toBool(), false);
}

// Choosing a picture and saving the item are separate steps: the first copies the file and changes
// the form, the second writes the path to the database.
void MenuManagementTest::chosenPictureIsCopiedAtOnce()
{
    BackOfficeFixture f;
    const QString source = writePicture(f.folder.appData(), QStringLiteral("Tea.PNG"));
    MenuManagementViewModel vm;
    checkModels(&vm);
    vm.setContext(f.context.get());
    MenuManagementItemFormViewModel form;
    form.setContext(f.context.get());
    form.startEdit(itemNamed(vm, QStringLiteral("ຊາເຢັນ")));

    // An empty URL must leave the form without a picture and must not be reported as an error.
    form.choosePicture(QUrl()); // a cancelled pick
    QCOMPARE(form.imagePath(), QString());
    form.choosePicture(QUrl::fromLocalFile(source));
    QCOMPARE(f.message(), QString());
    // The form points to the copy and not to the source, so the source may be moved or deleted
    // later. The extension keeps its capitals from "Tea.PNG".
    QVERIFY(form.imagePath().startsWith(AppPaths::imagesDir()));
    QVERIFY(form.imagePath().endsWith(QStringLiteral(".PNG")));
    QCOMPARE(imagesOnDisk().size(), 1);

    // Copied even when the dialog is then cancelled; stored only with a save.
    vm.load();
    // One file already lies in the pictures folder, yet the stored path is still empty because
    // save() has not run.
    QCOMPARE(itemNamed(vm, QStringLiteral("ຊາເຢັນ")).value(QStringLiteral("imagePath")).toString(), QString());
    form.save();
    vm.load();
    QCOMPARE(itemNamed(vm, QStringLiteral("ຊາເຢັນ")).value(QStringLiteral("imagePath")).toString(),
             form.imagePath());
}

void MenuManagementTest::failedPictureCopyIsShown()
{
    BackOfficeFixture f;
    const QString source = writePicture(f.folder.appData(), QStringLiteral("tea.png"));
    MenuManagementItemFormViewModel form;
    form.setContext(f.context.get());
    // No categories are passed because this test never saves; choosing a picture works without
    // them.
    form.startNew({});

    // The source does not exist. The refusal must be tied to the picture field, must not repeat
    // the file name to the user and must leave the form without a path.
    form.choosePicture(QUrl::fromLocalFile(f.folder.appData() + QStringLiteral("/gone.png")));
    QCOMPARE(form.errorField(), QStringLiteral("imagePath"));
    QVERIFY2(!form.formError().contains(QLatin1String("gone.png")), qPrintable(form.formError()));
    QCOMPARE(form.imagePath(), QString());

    // The picture folder cannot take files: the copy fails and says so.
    f.clearMessage();
    const QString images = AppPaths::imagesDir();
    // A plain file takes the place of the folder, so the folder cannot simply be created again.
    // This works as long as the last part of the pictures path is "images"; with another folder
    // name the file would not be in the way.
    QVERIFY(QDir(images).removeRecursively());
    QVERIFY(!writeFile(QFileInfo(images).path(), QStringLiteral("images"), "not a folder").isEmpty());
    // The source is a good picture, so what fails this time is the destination, and the message is
    // the one about folders.
    form.choosePicture(QUrl::fromLocalFile(source));
    QCOMPARE(form.formError(), ReadableErrors::kFolderProblem);
    QCOMPARE(form.imagePath(), QString());
}

// Each row fails for its own reason: content that is no picture, nothing at all, too many pixels,
// or too many bytes.
void MenuManagementTest::unsuitablePicturesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    QImage small(32, 32, QImage::Format_RGB32);
    small.fill(Qt::yellow);
    // The name ends in .png but the bytes are text, so a check of the extension alone would let it
    // through.
    QTest::addRow("text named .png") << QStringLiteral("menu.png") << QByteArray("Coffee 15000\nTea 12000\n");
    QTest::addRow("empty file") << QStringLiteral("empty.jpg") << QByteArray();
    // One pixel over the limit on each side; the 8000 by 8000 picture in the test itself shows
    // that the limit is inclusive.
    QTest::addRow("just over 8000 × 8000") << QStringLiteral("wide.png") << oneBitPng(8001, 8001);
    // 60000 × 60000 is 3.6 billion pixels, about 14 GB at four bytes each, so it has to be refused
    // before it is decoded.
    QTest::addRow("bomb") << QStringLiteral("bomb.png") << oneBitPng(60000, 60000, false);
    // A small valid PNG followed by 20 × 1024 × 1024 + 1 = 20,971,521 zero bytes. The picture
    // itself is fine, so the file size is what must stop it.
    QTest::addRow("over 20 MB") << QStringLiteral("big.png")
                                << qtPng(small) + QByteArray(20 * 1024 * 1024 + 1, '\0');
}

// After each refusal the same form is given an acceptable picture, so a refusal must not leave the
// form unable to take another one.
void MenuManagementTest::unsuitablePicturesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    BackOfficeFixture f;
    const QString source = writeFile(f.folder.appData(), name, bytes);
    MenuManagementItemFormViewModel form;
    form.setContext(f.context.get());
    form.startNew({});
    form.choosePicture(QUrl::fromLocalFile(source));
    QCOMPARE(form.errorField(), QStringLiteral("imagePath"));
    QVERIFY(!form.formError().isEmpty());
    QCOMPARE(form.imagePath(), QString());
    QCOMPARE(imagesOnDisk(), QStringList()); // nothing copied

    // A picture just inside the limits goes through.
    f.clearMessage();
    form.choosePicture(QUrl::fromLocalFile(
        writeFile(f.folder.appData(), QStringLiteral("edge.png"), oneBitPng(8000, 8000))));
    QCOMPARE(f.message(), QString());
    // One file is exactly the accepted picture; a leftover from the refused one would make it two.
    QCOMPARE(imagesOnDisk().size(), 1);
}

void MenuManagementTest::categoriesOnScreen()
{
    BackOfficeFixture f;
    RunningApp app;
    QVERIFY(openOwnerPage(app, QStringLiteral("MenuManagementScreen.qml"),
                          QStringLiteral("menuManagementScreen")));
    QVERIFY(showsText(app, QStringLiteral("ເຄື່ອງດື່ມ")));
    QVERIFY(showsText(app, QStringLiteral("Drinks")));
    // Fails when a control has no name, and prints the list of offenders. It is repeated with a
    // dialog open, because the dialog brings controls of its own.
    QVERIFY2(unnamedControls(app).isEmpty(), qPrintable(unnamedControls(app).join(u',')));
    app.shoot(QStringLiteral("menu-categories-1280"));

    // Keyboard: Tab reaches the add button, Enter opens the dialog, Escape closes it.
    QQuickItem* add = control(app, QStringLiteral("ເພີ່ມໝວດ"));
    QVERIFY(add);
    // The condition has a side effect: each poll sends one more Tab until the button has focus or
    // three seconds pass. The number of stops before the button can therefore change without
    // breaking the test.
    QVERIFY(QTest::qWaitFor(
        [&] {
            QTest::keyClick(app.window(), Qt::Key_Tab);
            return add->hasActiveFocus();
        },
        3000));
    QTest::keyClick(app.window(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ເພີ່ມໝວດໝູ່")); }));
    QVERIFY2(unnamedControls(app).isEmpty(), qPrintable(unnamedControls(app).join(u',')));
    app.setText(QStringLiteral("categoryLaoField"), QStringLiteral("ຂອງຫວານ"));
    app.shoot(QStringLiteral("menu-category-dialog-1280"));
    QTest::keyClick(app.window(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return !showsText(app, QStringLiteral("ເພີ່ມໝວດໝູ່")); }));
    // Escape must throw the typed name away; it may not turn up as a new category.
    QVERIFY(!showsText(app, QStringLiteral("ຂອງຫວານ")));
    // Waits until the dialog is really gone, so that the next click reaches the page and not a
    // popup that is still closing.
    QVERIFY(popupsGone(app));
    app.click(add);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("categoryLaoField")); }));
    app.setText(QStringLiteral("categoryLaoField"), QStringLiteral("ຂອງຫວານ"));
    app.click(control(app, QStringLiteral("ບັນທຶກ")));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ຂອງຫວານ")); }));
    QVERIFY(popupsGone(app));

    // Row buttons are named by their action and the category, which tells them apart. The button
    // in the confirmation further down carries the action alone.
    app.click(control(app, QStringLiteral("ລົບ ເຄື່ອງດື່ມ")));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ລົບໝວດ \"ເຄື່ອງດື່ມ\" ?")); }));
    QVERIFY(showsText(app, QStringLiteral("ຢືນຢັນລົບ")));
    app.shoot(QStringLiteral("menu-confirm-delete-1280"));
    app.click(control(app, QStringLiteral("ລົບ")));
    // The question is asked first and the refusal comes after the confirmation, so the category
    // must still be listed afterwards.
    QVERIFY(QTest::qWaitFor([&] { return messageShown(app) == MenuManagementViewModel::kCategoryInUse; }));
    QVERIFY(showsText(app, QStringLiteral("ເຄື່ອງດື່ມ")));
    app.shoot(QStringLiteral("menu-category-refused-1280"));

    QVERIFY(popupsGone(app));
    // The window shrinks while the application runs, so the same page has to lay itself out again
    // for the small size.
    app.resize({800, 600});
    app.shoot(QStringLiteral("menu-categories-800"));
    app.click(control(app, QStringLiteral("ແກ້ໄຂ ອາຫານ")));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ແກ້ໄຂໝວດໝູ່")); }));
    QCOMPARE(app.text(QStringLiteral("categoryNameField")), QStringLiteral("Food"));
    app.shoot(QStringLiteral("menu-category-dialog-800"));
}

// Follows one item from the list through the form and the file dialog into the database, then
// checks that bad input and a discarded edit leave the dialog in the right state.
void MenuManagementTest::itemsOnScreen()
{
    BackOfficeFixture f;
    // Set up before the application starts, so the file dialog later opens on this temporary
    // documents folder and finds the picture there.
    TempHome home;
    writePicture(home.documents(), QStringLiteral("tea.png"), {400, 300});
    RunningApp app;
    QVERIFY(openOwnerPage(app, QStringLiteral("MenuManagementScreen.qml"),
                          QStringLiteral("menuManagementScreen")));
    app.click(control(app, QStringLiteral("ລາຍການ")));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ເຄື່ອງດື່ມ · 15,000 ກີບ · ໜ້າຮ້ານ")); }));
    QVERIFY2(unnamedControls(app).isEmpty(), qPrintable(unnamedControls(app).join(u',')));
    app.shoot(QStringLiteral("menu-items-1280"));

    // Off sale at once, no question asked.
    QQuickItem* teaSwitch = control(app, QStringLiteral("ມີຂາຍ: ຊາເຢັນ"));
    QVERIFY(teaSwitch);
    QTest::qWait(300);
    app.click(teaSwitch);
    // Polls the database and not the screen, because a switch that only looked changed would not
    // be enough.
    QVERIFY(QTest::qWaitFor([&] {
        return f.db.scalar(QStringLiteral("SELECT is_available FROM menu_items WHERE name = 'Iced Tea'"))
                   .toInt() == 0;
    }));

    app.click(control(app, QStringLiteral("ເພີ່ມລາຍການ")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("itemLaoField")) != nullptr; }));
    QVERIFY2(unnamedControls(app).isEmpty(), qPrintable(unnamedControls(app).join(u',')));
    app.shoot(QStringLiteral("menu-item-dialog-empty-1280"));
    // The picture box opens the file dialog on the documents folder; the picture is chosen by name.
    app.setText(QStringLiteral("itemLaoField"), QStringLiteral("ນ້ຳໝາກພ້າວ"));
    // The field above is filled before the file dialog opens, on purpose: the check after the
    // dialog needs input that could have been lost.
    app.click(QStringLiteral("itemPictureButton"));
    QVERIFY(fileDialogField(app));
    QCOMPARE(app.text(QStringLiteral("fileChooserFolder")), home.documents());
    QVERIFY(showsText(app, QStringLiteral("tea.png")));
    app.shoot(QStringLiteral("menu-item-picture-dialog-1280"));
    QVERIFY(chooseInFileDialog(app, QStringLiteral("tea.png")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("itemPictureButton")) != nullptr; }));
    // What was typed before the dialog opened is still there.
    QCOMPARE(app.text(QStringLiteral("itemLaoField")), QStringLiteral("ນ້ຳໝາກພ້າວ"));
    app.setText(QStringLiteral("itemNameField"), QStringLiteral("Coconut juice"));
    // Typed with a separator, as the list shows prices; it must be stored as 18000 and come back
    // as 18,000 in the subtitle.
    app.setText(QStringLiteral("itemPriceField"), QStringLiteral("18,000"));
    app.shoot(QStringLiteral("menu-item-dialog-1280"));
    app.click(control(app, QStringLiteral("ບັນທຶກ")));
    // A new drink prints at the counter, like the drinks before it.
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ເຄື່ອງດື່ມ · 18,000 ກີບ · ໜ້າຮ້ານ")); }));
    // The test never sets a path itself, so a value here proves that the chosen picture was saved
    // with the item.
    QVERIFY(!f.db.scalar(QStringLiteral("SELECT image_path FROM menu_items WHERE name = 'Coconut juice'"))
                 .isNull());
    app.shoot(QStringLiteral("menu-items-added-1280"));
    QVERIFY(popupsGone(app));

    // An unreadable price keeps the dialog open with its input.
    app.click(control(app, QStringLiteral("ແກ້ໄຂ ລາບໝູ")));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ແກ້ໄຂລາຍການ")); }));
    // The field shows the plain number, while the list shows the same price as 35,000.
    QCOMPARE(app.text(QStringLiteral("itemPriceField")), QStringLiteral("35000"));
    app.setText(QStringLiteral("itemPriceField"), QStringLiteral("lots"));
    app.click(control(app, QStringLiteral("ບັນທຶກ")));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, MenuManagementItemFormViewModel::kBadPrice); }));
    QVERIFY(showsText(app, QStringLiteral("ແກ້ໄຂລາຍການ")));
    app.resize({800, 600});
    app.shoot(QStringLiteral("menu-item-dialog-800"));
    // Escape with a changed price asks first.
    QTest::keyClick(app.window(), Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return control(app, QStringLiteral("ຍົກເລີກການແກ້ໄຂ")) != nullptr; }));
    app.click(control(app, QStringLiteral("ຍົກເລີກການແກ້ໄຂ")));
    QVERIFY(QTest::qWaitFor([&] { return !showsText(app, QStringLiteral("ແກ້ໄຂລາຍການ")); }));
    app.shoot(QStringLiteral("menu-items-800"));
}

// The station suggested for a new item follows the items already in its category; for an empty
// category it follows the name, where coffee, juice and drinks mean the counter and other names
// the kitchen. The last two rows set name and items against each other, and the items win.
void MenuManagementTest::newItemStation_data()
{
    QTest::addColumn<QString>("category");  // the category's Lao name
    QTest::addColumn<QString>("lastAdded"); // station of an item added to it last; "" none
    QTest::addColumn<QString>("expected");

    QTest::addRow("drinks with counter items")
        << QStringLiteral("ເຄື່ອງດື່ມ") << QString() << QStringLiteral("counter");
    QTest::addRow("food with kitchen items")
        << QStringLiteral("ອາຫານ") << QString() << QStringLiteral("kitchen");
    QTest::addRow("empty coffee category")
        << QStringLiteral("ກາເຟສົດ") << QString() << QStringLiteral("counter");
    QTest::addRow("empty juice category")
        << QStringLiteral("ນ້ຳໝາກໄມ້") << QString() << QStringLiteral("counter");
    QTest::addRow("empty English drinks")
        << QStringLiteral("Cold drinks") << QString() << QStringLiteral("counter");
    QTest::addRow("empty desserts") << QStringLiteral("ຂອງຫວານ") << QString() << QStringLiteral("kitchen");
    QTest::addRow("desserts sold at the counter")
        << QStringLiteral("ຂອງຫວານ") << QStringLiteral("counter") << QStringLiteral("counter");
    QTest::addRow("drinks made in the kitchen")
        << QStringLiteral("ນ້ຳປັ່ນ") << QStringLiteral("kitchen") << QStringLiteral("kitchen");
}

void MenuManagementTest::newItemStation()
{
    QFETCH(QString, category);
    QFETCH(QString, lastAdded);
    QFETCH(QString, expected);
    BackOfficeFixture f;
    MenuManagementViewModel vm;
    vm.setContext(f.context.get());
    MenuService menu(f.db);
    QString id;
    // Two rows use seeded categories, whose items decide the station. A name that is not found
    // stays without an id and is created below as an empty category.
    for (const MenuCategory& c : menu.fetchCategories())
        if (c.nameLao == category)
            id = c.id;
    if (id.isEmpty())
        id = QString::number(menu.createCategory({}, category, 9));
    // Two items with opposite stations are added, the expected one last. A suggestion taken from
    // the first item would give the wrong answer.
    if (!lastAdded.isEmpty()) {
        const QString other =
            lastAdded == QLatin1String("counter") ? QStringLiteral("kitchen") : QStringLiteral("counter");
        menu.createItem(id, std::nullopt, {}, QStringLiteral("ກ່ອນ"), other, 1000);
        menu.createItem(id, std::nullopt, {}, QStringLiteral("ຫຼ້າສຸດ"), lastAdded, 1000);
    }
    // The categories and items above were written through the service, so the view model has to
    // read them before it can offer them.
    vm.load();

    MenuManagementItemFormViewModel form;
    form.setContext(f.context.get());
    form.startNew(vm.categoryChoices());
    form.setCategoryId(id);
    QCOMPARE(form.station(), expected);
    // Another category than the one it opened with is a change to ask about.
    QCOMPARE(form.dirty(), id != vm.categoryChoices().first().toMap().value(QStringLiteral("id")).toString());

    // Once the owner picks the station, a change of category leaves it alone.
    const QString picked =
        expected == QLatin1String("counter") ? QStringLiteral("kitchen") : QStringLiteral("counter");
    form.setStation(picked);
    form.setCategoryId(vm.categoryChoices().first().toMap().value(QStringLiteral("id")).toString());
    QCOMPARE(form.station(), picked);
}

void MenuManagementTest::itemDialogScrollsAndAsks_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addRow("1024x768") << QSize(1024, 768);
    QTest::addRow("800x600") << QSize(800, 600);
}

void MenuManagementTest::itemDialogScrollsAndAsks()
{
    QFETCH(QSize, size);
    // Becomes part of the screenshot names, so the two sizes do not overwrite each other's
    // pictures.
    const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    BackOfficeFixture f;
    RunningApp app(size);
    QVERIFY(openOwnerPage(app, QStringLiteral("MenuManagementScreen.qml"),
                          QStringLiteral("menuManagementScreen")));
    app.click(control(app, QStringLiteral("ລາຍການ")));
    app.click(control(app, QStringLiteral("ເພີ່ມລາຍການ")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("itemLaoField")) != nullptr; }));
    QTest::qWait(400); // the dialog's opening animation
    app.shoot(QStringLiteral("menu-item-dialog-top-") + suffix);

    auto* scroller = qobject_cast<QQuickItem*>(app.find(QStringLiteral("formScroller")));
    QVERIFY(scroller);
    QQuickItem* station = app.find(QStringLiteral("itemStationBox"));
    QVERIFY(station);
    // Maps the station box into the scroller's own coordinates, so the current scroll position is
    // included. The box has to fit completely; the half pixel allows for fractional layout.
    const auto inView = [&] {
        const QRectF box =
            station->mapRectToItem(scroller, QRectF(0, 0, station->width(), station->height()));
        return box.top() >= 0 && box.bottom() <= scroller->height() + 0.5;
    };
    // Measured once while the dialog is open. If a larger size without scrolling is added to the
    // rows, the checks below that start with !scrolls pass for it.
    const bool scrolls = scroller->property("contentHeight").toReal() > scroller->height();
    if (size.height() <= 768)
        QVERIFY(scrolls); // the form is taller than the dialog can be here

    // The wheel scrolls the form (over a field, too).
    QQuickItem* lao = app.find(QStringLiteral("itemLaoField"));
    const QPoint over = lao->mapToScene(QPointF(lao->width() / 2, lao->height() / 2)).toPoint();
    // An angle of -360 is three notches of 120 each, turned downwards. The event is sent at the
    // middle of the name field, so a field that swallowed the wheel would be noticed.
    QWheelEvent wheel(over, app.window()->mapToGlobal(over), QPoint(), QPoint(0, -360), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(app.window(), &wheel);
    QVERIFY(QTest::qWaitFor([&] { return !scrolls || scroller->property("contentY").toReal() > 0; }));
    // Back to the top, where the station box must be out of view. Without this the focus check
    // below could pass because of the wheel.
    scroller->setProperty("contentY", 0);
    QVERIFY(!scrolls || !inView());

    // Focus moving onto the station box (as Tab does) brings it into view.
    station->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(QTest::qWaitFor(inView));
    app.shoot(QStringLiteral("menu-item-dialog-station-") + suffix);

    // A tap outside with something typed asks; "ແກ້ໄຂຕໍ່" goes back with the input.
    app.setText(QStringLiteral("itemLaoField"), QStringLiteral("ນ້ຳມັ່ງປັ່ນ"));
    // The point lies near the window's corner, outside the dialog, so this is a press on the
    // background.
    QTest::mouseClick(app.window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QVERIFY(QTest::qWaitFor([&] { return control(app, QStringLiteral("ແກ້ໄຂຕໍ່")) != nullptr; }));
    QVERIFY(showsText(app, QStringLiteral("ຍົກເລີກການແກ້ໄຂບໍ?")));
    app.shoot(QStringLiteral("menu-item-discard-question-") + suffix);
    app.click(control(app, QStringLiteral("ແກ້ໄຂຕໍ່")));
    QVERIFY(QTest::qWaitFor([&] { return control(app, QStringLiteral("ແກ້ໄຂຕໍ່")) == nullptr; }));
    // Going back must keep both the dialog and the text, since the question was answered with "go
    // on".
    QCOMPARE(app.text(QStringLiteral("itemLaoField")), QStringLiteral("ນ້ຳມັ່ງປັ່ນ"));
    QVERIFY(app.find(QStringLiteral("itemStationBox")));

    // Nothing typed: a tap outside just closes.
    QVERIFY(QTest::qWaitFor([&] { return !showsText(app, QStringLiteral("ຍົກເລີກການແກ້ໄຂບໍ?")); }));
    QTest::qWait(300); // the question's closing animation
    // The field was typed in and is now emptied again. The form compares with what it opened with,
    // so it counts as unchanged and closes without a question.
    app.setText(QStringLiteral("itemLaoField"), QString());
    QTest::mouseClick(app.window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    QVERIFY(popupsGone(app));
    QVERIFY(!showsText(app, QStringLiteral("ຍົກເລີກການແກ້ໄຂບໍ?")));
}

QTEST_MAIN(MenuManagementTest)
#include "menu_management_test.moc"
