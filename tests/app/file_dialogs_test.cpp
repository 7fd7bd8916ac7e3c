/*
 * Exercises the program's file chooser at two levels. Three tests call FileChooser directly on
 * temporary folders and read back its folder, file name, error text and returned URL. The other
 * three start the app, open a dialog by clicking through a screen, type a name, and then check the
 * database row or the written file. In those, the database fixture and the temporary home are set
 * up before the app starts and, as locals, are destroyed after it. Dialogs fade in and out, so
 * clicks wait for an item to appear or disappear and often for a short fixed time as well.
 */
#include "app_fixture.h"
#include "back_office_fixture.h"
#include "back_office_screen.h"
#include "file_dialog_helpers.h"
#include "report_fixture.h"
#include "viewmodels/file_chooser.h"
#include "viewmodels/settings_view_model.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>
#include <QtTest>
#include <unistd.h>

// A statically linked QML plugin is registered only if something refers to it. This reference
// keeps it in the test binary, so that its QML module can be imported.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// Creates or truncates the file and reports success only if each byte was accepted. The parent
// folder must already exist, because QFile does not create folders.
bool touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The marker text keeps a file that cannot be opened from comparing equal to an empty one, and it
// shows up plainly in a failed comparison.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The size matters: the item picture test loads the stored picture and expects the same 160 × 90.
QString writePng(const QString& path)
{
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(QColor(0x3e, 0x27, 0x23));
    image.save(path, "PNG");
    return path;
}

// Flattens the model into one list in row order, with "/" after folders, so a single comparison
// checks order, names and kind: a folder "b-photos" gives "b-photos/", a file "a.PNG" stays as it
// is.
QStringList names(const FileChooser& chooser)
{
    QStringList out;
    for (int row = 0; row < chooser.rowCount(); ++row)
        out << chooser.data(chooser.index(row), FileChooser::NameRole).toString() +
                   (chooser.data(chooser.index(row), FileChooser::IsFolderRole).toBool() ? QStringLiteral("/")
                                                                                         : QString());
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test of
// its own: it fills the table for the slot of the same name, which then runs once per row.
class FileDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test.
    void initTestCase() { prepareScreens(); }

    void opensInDocumentsOrElseHome();
    void listsFoldersFirstAndOnlyMatchingFiles();
    void typedNamesAreCheckedBeforeTheyAreHandedOn_data();
    void typedNamesAreCheckedBeforeTheyAreHandedOn();

    void itemPictureThroughTheDialog();
    void logoAndQrAreStoredWhenChosen();
    void csvExportThroughTheSaveDialog();
};

// An empty start folder means "choose for me": documents if it exists, otherwise home. One chooser
// is started three times, so each start has to look at the disk again and not rely on the folder
// found before.
void FileDialogsTest::opensInDocumentsOrElseHome()
{
    TempHome home;
    FileChooser chooser;
    // The suggested name is set before start(), which must leave it alone. The save dialog depends
    // on this to open with a name filled in.
    chooser.setFileName(QStringLiteral("orders.csv"));
    chooser.start(QString());
    QCOMPARE(chooser.folder(), home.documents());
    QCOMPARE(chooser.fileName(), QStringLiteral("orders.csv"));

    // A machine without a documents folder: the home folder, not a folder that is not there.
    QVERIFY(QDir(home.documents()).removeRecursively());
    chooser.start(QString());
    QCOMPARE(chooser.folder(), home.path());
    // A folder remembered from an earlier pick that is gone since.
    chooser.start(home.path() + QStringLiteral("/gone"));
    QCOMPARE(chooser.folder(), home.path());
    // Falling back to another folder is silent: nobody typed the missing path, so no error is
    // shown for it.
    QCOMPARE(chooser.errorText(), QString());
}

// The files are picked to separate the rules: "a.PNG" matches "*.png" regardless of case,
// "notes.txt" matches no filter, and ".secret.png" matches one but is hidden and so left out, like
// the folder ".hidden".
void FileDialogsTest::listsFoldersFirstAndOnlyMatchingFiles()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("b-photos"));
    QDir(dir.path()).mkpath(QStringLiteral(".hidden"));
    for (const char* name : {"a.PNG", "c.jpg", "notes.txt", "d.jpeg", ".secret.png"})
        QVERIFY(touch(dir.filePath(QString::fromLatin1(name))));
    FileChooser chooser;
    // Attached while the model is still empty, so the tester follows the changes made by start(),
    // activate() and goUp(). An inconsistent row count or signal then fails this test.
    QAbstractItemModelTester tester(&chooser, QAbstractItemModelTester::FailureReportingMode::QtTest);
    chooser.setNameFilters({QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")});
    chooser.start(dir.path());
    QCOMPARE(names(chooser), QStringList({"b-photos/", "a.PNG", "c.jpg", "d.jpeg"}));

    // A tap on a file names it; a tap on a folder opens it; up comes back.
    QVERIFY(chooser.activate(2));
    // Row 2 is "c.jpg" because the folder takes row 0 and "a.PNG" row 1. activate() returns true
    // for a file and false for a folder, which tells the caller whether a name was picked or the
    // list merely moved.
    QCOMPARE(chooser.fileName(), QStringLiteral("c.jpg"));
    QVERIFY(!chooser.activate(0));
    QCOMPARE(chooser.folder(), dir.filePath(QStringLiteral("b-photos")));
    // "b-photos" was created empty, and no entry for the parent is listed in it; going up is a
    // separate call.
    QCOMPARE(chooser.rowCount(), 0);
    QVERIFY(chooser.canGoUp());
    chooser.goUp();
    QCOMPARE(chooser.folder(), QDir::cleanPath(dir.path()));
}

// Each row is one typed name with its full expected outcome: the URL, the error and the folder
// shown afterwards. A refused name has an empty "chosen" and an error, except for a typed folder,
// which has neither and changes the folder instead.
void FileDialogsTest::typedNamesAreCheckedBeforeTheyAreHandedOn_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen"); // relative to the folder; empty when refused
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("folderAfter"); // relative; "." for unchanged

    // The message for a wrong kind ends with the accepted patterns, joined by a comma and a space
    // in the order the test sets them.
    const QString wrongKind = FileChooser::kWrongKind + QStringLiteral("*.png, *.jpg");
    QTest::addRow("open: a listed picture") << false << "logo.png"
                                            << "logo.png"
                                            << ""
                                            << ".";
    // Spaces around the name are dropped before the file is looked up. Three spaces alone
    // therefore count as nothing typed, as a later row shows.
    QTest::addRow("open: surrounding spaces") << false << "  logo.png "
                                              << "logo.png"
                                              << ""
                                              << ".";
    QTest::addRow("open: in a sub-folder") << false << "sub/deep.jpg"
                                           << "sub/deep.jpg"
                                           << ""
                                           << ".";
    QTest::addRow("open: not there") << false << "nothing.png"
                                     << "" << FileChooser::kFileMissing << ".";
    QTest::addRow("open: not a picture") << false << "notes.txt"
                                         << "" << wrongKind << ".";
    QTest::addRow("open: nothing typed") << false << "   "
                                         << "" << FileChooser::kNameNeeded << ".";
    // Accepting a folder's name navigates: the URL is empty, so the caller has nothing to open,
    // and the error stays empty because nothing went wrong.
    QTest::addRow("open: a folder opens") << false << "sub"
                                          << ""
                                          << ""
                                          << "sub";
    QTest::addRow("save: suffix added") << true << "day"
                                        << "day.csv"
                                        << ""
                                        << ".";
    // The suffix check ignores case, so "day.CSV" is kept and does not become "day.CSV.csv", while
    // "day" in the row before becomes "day.csv".
    QTest::addRow("save: suffix kept") << true << "day.CSV"
                                       << "day.CSV"
                                       << ""
                                       << ".";
    // An existing file is accepted by the chooser like a new name, with no error text.
    QTest::addRow("save: an existing file") << true << "old.csv"
                                            << "old.csv"
                                            << ""
                                            << ".";
    // When saving, the file itself may be absent but its folder may not: "gone/day.csv" is refused
    // since "gone" does not exist, and it is not created.
    QTest::addRow("save: folder missing") << true << "gone/day.csv"
                                          << "" << FileChooser::kFolderMissing << ".";
    QTest::addRow("save: nothing typed") << true << ""
                                         << "" << FileChooser::kNameNeeded << ".";
    if (::geteuid() != 0) // root may write anywhere
        QTest::addRow("save: read-only folder") << true << "locked/day.csv"
                                                << "" << FileChooser::kFolderReadOnly << ".";
}

// Builds the same small tree for each row, sets the chooser up for opening or saving, and compares
// what accept() returns and leaves behind with the row's columns.
void FileDialogsTest::typedNamesAreCheckedBeforeTheyAreHandedOn()
{
    QFETCH(bool, save);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(QString, error);
    QFETCH(QString, folderAfter);
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath(QStringLiteral("sub"));
    root.mkpath(QStringLiteral("locked"));
    // Read and execute without write: the folder can be listed and entered, but no file can be
    // created in it.
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
    for (const char* name : {"logo.png", "notes.txt", "sub/deep.jpg", "old.csv"})
        QVERIFY(touch(dir.filePath(QString::fromLatin1(name))));

    FileChooser chooser;
    chooser.setSaveMode(save);
    chooser.setNameFilters(save ? QStringList{QStringLiteral("*.csv")}
                                : QStringList{QStringLiteral("*.png"), QStringLiteral("*.jpg")});
    chooser.setDefaultSuffix(save ? QStringLiteral(".csv") : QString());
    chooser.start(dir.path());
    chooser.setFileName(typed);
    const QUrl url = chooser.accept();
    // An empty "chosen" stands for a refusal and must give an empty URL. Otherwise the path is
    // cleaned before comparing, since the chooser returns a normalised one.
    QCOMPARE(url, chosen.isEmpty() ? QUrl() : QUrl::fromLocalFile(QDir::cleanPath(dir.filePath(chosen))));
    QCOMPARE(chooser.errorText(), error);
    // For "." the joined path ends in "/."; cleaning removes that, leaving the starting folder.
    QCOMPARE(chooser.folder(), QDir::cleanPath(dir.filePath(folderAfter)));
    // The write permission is given back before the temporary folder is removed at the end of the
    // scope.
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Adds a menu item with a picture in three visits to the form's dialog: one cancelled, one with a
// misspelt name, then the right one in the same open dialog. The text already typed into the form
// has to survive them all.
void FileDialogsTest::itemPictureThroughTheDialog()
{
    BackOfficeFixture f;
    TempHome home;
    writePng(home.documents() + QStringLiteral("/noodles.png"));
    QVERIFY(touch(home.documents() + QStringLiteral("/menu.txt")));
    RunningApp app;
    QVERIFY(openOwnerPage(app, QStringLiteral("MenuManagementScreen.qml"),
                          QStringLiteral("menuManagementScreen")));
    app.click(control(app, QStringLiteral("ລາຍການ")));
    app.click(control(app, QStringLiteral("ເພີ່ມລາຍການ")));
    // The form is built after the click, so its fields can be filled only once they are found.
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("itemLaoField")) != nullptr; }));
    app.setText(QStringLiteral("itemLaoField"), QStringLiteral("ເຝີ"));
    app.setText(QStringLiteral("itemNameField"), QStringLiteral("Pho"));
    app.setText(QStringLiteral("itemPriceField"), QStringLiteral("30,000"));

    // Cancelling changes nothing and keeps what was typed.
    app.click(QStringLiteral("itemPictureButton"));
    QVERIFY(fileDialogField(app));
    // Both files lie in the documents folder, so seeing one and not the other proves that the
    // screen passed its picture filters to the dialog.
    QVERIFY(showsText(app, QStringLiteral("noodles.png")));
    QVERIFY(!showsText(app, QStringLiteral("menu.txt")));
    QCOMPARE(app.find(QStringLiteral("fileChooserAcceptButton"))->property("text").toString(),
             QStringLiteral("ເລືອກ"));
    QVERIFY2(unnamedControls(app).isEmpty(), qPrintable(unnamedControls(app).join(u',')));
    app.click(QStringLiteral("fileChooserCancelButton"));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("fileChooserNameField")) == nullptr; }));
    QCOMPARE(app.text(QStringLiteral("itemLaoField")), QStringLiteral("ເຝີ"));
    QTest::qWait(300); // the fade-out

    // A name that is not there is said inside the dialog, which stays open.
    app.click(QStringLiteral("itemPictureButton"));
    QVERIFY(fileDialogField(app));
    // "noodle.png" lacks the "s" of the real file. chooseInFileDialog() below selects the whole
    // field before typing, so the wrong name is replaced and not extended.
    typeKeys(app.window(), QStringLiteral("noodle.png"));
    app.click(QStringLiteral("fileChooserAcceptButton"));
    QVERIFY(QTest::qWaitFor(
        [&] { return app.text(QStringLiteral("fileChooserError")) == FileChooser::kFileMissing; }));
    QVERIFY(chooseInFileDialog(app, QStringLiteral("noodles.png")));
    QCOMPARE(app.text(QStringLiteral("itemLaoField")), QStringLiteral("ເຝີ"));
    app.click(control(app, QStringLiteral("ບັນທຶກ")));
    QVERIFY(QTest::qWaitFor([&] {
        return f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM menu_items WHERE name_lao = 'ເຝີ'")).toInt() ==
               1;
    }));
    const QString stored =
        f.db.scalar(QStringLiteral("SELECT image_path FROM menu_items WHERE name_lao = 'ເຝີ'")).toString();
    // The stored path must lie in the program's own images folder, not in the documents folder
    // where the picture was picked, so the item does not depend on the owner's file staying there.
    QVERIFY2(stored.startsWith(f.folder.dataFolder() + QStringLiteral("/images/")), qPrintable(stored));
    // A file that is missing or cannot be decoded gives an image of size 0 × 0, so this also
    // proves that the stored copy is readable.
    QCOMPARE(QImage(stored).size(), QSize(160, 90));
}

// Picks the logo at the first window size and the QR picture at 800 × 600, checks that each is
// stored without a save button, then saves another card to show that it does not overwrite them.
void FileDialogsTest::logoAndQrAreStoredWhenChosen()
{
    BackOfficeFixture f;
    TempHome home;
    writePng(home.documents() + QStringLiteral("/logo.png"));
    writePng(home.documents() + QStringLiteral("/qr.png"));
    RunningApp app;
    QVERIFY(openOwnerPage(app, QStringLiteral("SettingsScreen.qml"), QStringLiteral("settingsScreen")));
    // A column name cannot be bound as an SQL parameter, so it is put into the text; callers pass
    // only fixed column names.
    auto storedPath = [&](const char* column) {
        return f.db.scalar(QStringLiteral("SELECT %1 FROM shop").arg(QLatin1String(column))).toString();
    };

    // The pictures card sits below the shop card: scrolled to, as the owner does.
    QQuickItem* content = app.find(QStringLiteral("settingsContent"));
    QVERIFY(content);
    // Measures the item against the scrolled content, so the result does not depend on the current
    // position, then leaves 8 pixels above it and clamps to the scrollable range. With content
    // 1500 high in a 700 view the limit is 800: an item at 900 asks for 892 and gets 800, one at 5
    // gets 0.
    auto scrollTo = [&](const char* name) {
        QQuickItem* item = app.find(QString::fromLatin1(name));
        const qreal top =
            item->mapToItem(content->property("contentItem").value<QQuickItem*>(), QPointF()).y();
        const qreal maxY =
            std::max<qreal>(0, content->property("contentHeight").toReal() - content->height());
        content->setProperty("contentY", std::min(std::max<qreal>(0, top - 8), maxY));
        QTest::qWait(50);
    };
    scrollTo("picturesCard");
    app.click(QStringLiteral("logoTile"));
    QVERIFY(fileDialogField(app));
    QVERIFY(showsText(app, QStringLiteral("ເລືອກຮູບໂລໂກ້")));
    app.shoot(QStringLiteral("settings-logo-dialog-1280"));
    QVERIFY(chooseInFileDialog(app, QStringLiteral("logo.png")));
    // Stored at once, without the shop card's save button.
    QVERIFY(QTest::qWaitFor([&] { return !storedPath("logo_path").isEmpty(); }));
    QCOMPARE(app.context().messages().text(), SettingsViewModel::kLogoSaved);

    app.resize({800, 600});
    // The smaller window changes the layout and the visible height, so the position has to be
    // worked out again.
    scrollTo("picturesCard");
    app.click(QStringLiteral("qrTile"));
    QVERIFY(fileDialogField(app));
    app.shoot(QStringLiteral("settings-qr-dialog-800"));
    QVERIFY(chooseInFileDialog(app, QStringLiteral("qr.png")));
    QVERIFY(QTest::qWaitFor([&] { return !storedPath("qr_image_path").isEmpty(); }));
    // Read before the rates are saved, as the reference for the comparison at the end.
    const QString logo = storedPath("logo_path");
    const QString qr = storedPath("qr_image_path");
    QVERIFY(QFile::exists(logo));
    QVERIFY(QFile::exists(qr));

    // Saving the rates card afterwards keeps both pictures.
    scrollTo("ratesCard");
    app.click(QStringLiteral("usdRateFieldInput"));
    QTest::keyClick(app.window(), Qt::Key_A, Qt::ControlModifier);
    typeKeys(app.window(), QStringLiteral("21500"));
    app.click(QStringLiteral("saveRatesButton"));
    QVERIFY(QTest::qWaitFor(
        [&] { return f.db.scalar(QStringLiteral("SELECT usd_rate FROM shop")).toInt() == 21500; }));
    QCOMPARE(storedPath("logo_path"), logo);
    QCOMPARE(storedPath("qr_image_path"), qr);
}

// Exports twice as the cashier: orders into the documents folder with a typed name, then order
// lines into the home folder once the documents folder is gone. Both files must equal the golden
// files byte for byte.
void FileDialogsTest::csvExportThroughTheSaveDialog()
{
    ScreenFixture fixture;
    // The suggested name and the golden files carry 20250305, so the report day is fixed and not
    // taken from the machine.
    FixedClock clock(QDateTime(kReportDay, QTime(18, 0), Qt::LocalTime));
    fillReportFixture(fixture.db);
    TempHome home;
    RunningApp app;
    QVERIFY(app.settle());
    app.submitLogin(QStringLiteral("noy"), kCashierPassword);
    // The report tab, by its caption in the rail.
    QList<QQuickItem*> tabs;
    // The list is refilled on each try. Testing for a button as well as the caption leaves out
    // plain items that carry the same caption.
    QVERIFY(QTest::qWaitFor([&] {
        tabs = itemsWhere(app.window()->contentItem(), [](QQuickItem* item) {
            return item->inherits("QQuickAbstractButton") &&
                   item->property("caption").toString() == QStringLiteral("ລາຍງານ");
        });
        return !tabs.isEmpty();
    }));
    app.click(tabs.constFirst());
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("cashierReportScreen")) != nullptr; }));
    QTest::qWait(300);

    app.click(QStringLiteral("exportButton"));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("exportOrdersItem")) != nullptr; }));
    QTest::qWait(300);
    app.click(QStringLiteral("exportOrdersItem"));
    // The save dialog opens in the documents folder with the suggested name typed in.
    QVERIFY(fileDialogField(app));
    QCOMPARE(app.text(QStringLiteral("fileChooserFolder")), home.documents());
    QCOMPARE(app.text(QStringLiteral("fileChooserNameField")),
             QStringLiteral("orders_20250305_to_20250305.csv"));
    QCOMPARE(app.find(QStringLiteral("fileChooserAcceptButton"))->property("text").toString(),
             QStringLiteral("ບັນທຶກ"));
    QVERIFY2(unnamedControls(app).isEmpty(), qPrintable(unnamedControls(app).join(u',')));
    app.shoot(QStringLiteral("report-save-dialog-1280"));
    // Typed without a suffix; the file is expected as "day-orders.csv", so the screen must have
    // given the dialog its default suffix.
    QVERIFY(chooseInFileDialog(app, QStringLiteral("day-orders")));

    const QString saved = home.documents() + QStringLiteral("/day-orders.csv");
    // The file is read only after the success message, which comes once the export has been
    // written.
    QVERIFY(QTest::qWaitFor([&] { return app.context().messages().kind() == QLatin1String("success"); }));
    QCOMPARE(app.context().messages().text(), QStringLiteral("✓ ບັນທຶກໄປ: ") + saved);
    QCOMPARE(readAll(saved),
             readAll(QFINDTESTDATA(QStringLiteral("core/golden/orders_20250305_to_20250305.csv"))));

    // Without a documents folder the dialog opens in the home folder, at 800 × 600 too.
    QVERIFY(QFile::rename(home.documents(), home.path() + QStringLiteral("/Docs")));
    app.resize({800, 600});
    QTest::qWait(300);
    app.click(QStringLiteral("exportButton"));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("exportItemsItem")) != nullptr; }));
    QTest::qWait(300);
    app.click(QStringLiteral("exportItemsItem"));
    QVERIFY(fileDialogField(app));
    app.shoot(QStringLiteral("report-save-dialog-800"));
    QCOMPARE(app.text(QStringLiteral("fileChooserFolder")), QDir::cleanPath(home.path()));
    QVERIFY(chooseInFileDialog(app, QStringLiteral("lines.csv")));
    // Waits for the file and not for the message, because the first export has already left a
    // success message that could satisfy the check too early.
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(home.path() + QStringLiteral("/lines.csv")); }));
    QCOMPARE(readAll(home.path() + QStringLiteral("/lines.csv")),
             readAll(QFINDTESTDATA(QStringLiteral("core/golden/order_items_20250305_to_20250305.csv"))));
}

// Provides main() with an application object. The class is declared in a .cpp file, so its
// generated meta-object code has to be included here as well.
QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
