// The owner's home from outside: signed in as the owner, the dashboard shows today's figures, the
// cashier entry opens the cashier shell on top without changing the owner's page, the navigation
// moves between rail and bottom bar without losing the page, a failed first load shows the error
// panel, and the settings page shows its cards and the receipt preview.
#include "app_fixture.h"
#include "app_harness.h"
#include "platform/spooler.h"
#include "sales_fixture.h"
#include "services/order_service.h"
#include "services/printer_settings.h"

#include <QPainter>
#include <QSettings>
#include <QtQml/QQmlExtensionPlugin>

// The QML module is linked statically, so its plugin has to be named here for the linker to keep
// it. The macro must stand outside any namespace.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// Tests that look at the day's figures fix the clock to this local time; the others check pages
// and navigation and run on the real clock.
const QDateTime kNoon(QDate(2025, 3, 7), QTime(12, 0));

void signInAsOwner(RunningApp& app)
{
    // The start page must have settled before page() is read, because that decides whether the
    // login form is filled in. The wait at the end lets callers click in the owner's screen
    // straight away.
    QVERIFY(app.settle());
    if (app.page() != QLatin1String("owner")) // a restart restores the remembered owner
        app.submitLogin(QStringLiteral("owner"), kOwnerPassword);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("ownerScreen")) != nullptr; }));
}

QQuickItem* navEntry(const RunningApp& app, const QString& caption)
{
    // The rail is tried first, then the bottom bar, so tests can click an entry by its caption at
    // either window width. The result is null when neither shows it.
    QQuickItem* hit = app.navEntry(QStringLiteral("navRail"), caption);
    return hit ? hit : app.navEntry(QStringLiteral("navBar"), caption);
}

void typeText(QWindow* window, const char* text)
{
    // Each character is sent as its own key click to the window and reaches whichever item has the
    // focus, so focus the field first. Only plain ASCII text fits this overload.
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

int selectedPage(const RunningApp& app)
{
    QQuickItem* owner = app.find(QStringLiteral("ownerScreen"));
    // The harness does not find the owner's screen while another screen covers it. The answer is
    // then -1, which matches no page index, so a comparison fails instead of reading through a
    // null pointer.
    return owner ? owner->property("selectedIndex").toInt() : -1;
}

// Lists a fixed set of printers and prints nothing.
class ListingSpooler : public platform::Spooler
{
public:
    explicit ListingSpooler(QStringList names) : m_names(std::move(names)) {}
    QCoro::Task<QStringList> installedPrinters() const override { co_return m_names; }
    QByteArray helperFileContent() const override { return {}; }
    QString helperFileSuffix() const override { return {}; }
    platform::SpoolCommand jobCommand(const QString&, const QString&, const QString&) const override
    {
        // A job that did get started would run a command that, on Unix, does nothing but report
        // failure, so no test reaches a real printer.
        return {QStringLiteral("false"), {}};
    }
    QCoro::Task<QString> probeSystemInfo() const override { co_return QString(); }
    QString errorLogHead(const QString&, const QString&, const QString&) const override { return {}; }

private:
    QStringList m_names;
};

void sellSomething(Database& db)
{
    OrderService orders(db);
    const MenuItem coffee = menuItem(QStringLiteral("1"), QStringLiteral("Lao Coffee"), 15000);
    const MenuItem tea = menuItem(QStringLiteral("2"), QStringLiteral("Iced Tea"), 12000);
    // The one paid order: 2 x 15,000 + 12,000 = 42,000, the sales figure the dashboard test
    // expects. The orders below stay unpaid and add to the count only, making five in all.
    const Order takeAway = orders.createOrder({cartLine(coffee, 2), cartLine(tea, 1)}, {}, {}, 1, 0);
    orders.payOrder(takeAway.id.toLongLong(), QStringLiteral("cash"), 1);
    orders.createOrder({cartLine(coffee, 1)}, {}, 2, 1, 0);
    // Here i is both the menu item's id and the quantity, so item 3 is sold three times and item 4
    // four times. With coffee, tea and the rice, that makes five different best sellers.
    for (int i = 3; i <= 4; ++i)
        orders.createOrder({cartLine(menuItem(QString::number(i), QStringLiteral("Item"), 20000), i)}, {}, {},
                           1, 0);
    orders.createOrder({cartLine(menuItem(QStringLiteral("x"), QStringLiteral("Sticky rice"), 5000), 1)}, {},
                       {}, 1, 0);
}
} // namespace

class OwnerScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void dashboardShowsTodaysBusiness();
    void emptyDayShowsNoBestSellersAndSaysSo();
    void cashierEntryKeepsTheOwnersPage();
    void narrowWindowKeepsTheSelectedPage();
    void failedFirstLoadShowsTheErrorPanelUntilRetried();
    void dashboardKeepsReloadingUnderTheCashierShell();
    void settingsPageShowsEveryCardAndThePreview();
    void keyboardFillsAndSavesTheRates();
    void everyControlHasAnAccessibleName();
    void signOutReturnsToLogin();
};

void OwnerScreenTest::dashboardShowsTodaysBusiness()
{
    // The fixture is declared before the app, so the app is destroyed first, while the database it
    // uses still exists. The other tests keep this order too.
    ScreenFixture fixture;
    FixedClock clock(kNoon); // the day's figures must not straddle midnight
    sellSomething(fixture.db);
    RunningApp app;
    signInAsOwner(app);
    // Finding the owner's screen does not yet mean the figures are there; the content appears once
    // a load has succeeded, so the texts are collected after this wait.
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("dashboardContent")) != nullptr; }));

    const QStringList shown = RunningApp::visibleTexts(app.find(QStringLiteral("ownerScreen")));
    QVERIFY2(shown.contains(QStringLiteral("42,000 ກີບ")), qPrintable(shown.join(u'|')));
    QVERIFY(shown.contains(QStringLiteral("5 ລາຍການ")));
    QVERIFY(shown.contains(QStringLiteral("ເມນູຂາຍດີ")));
    QVERIFY(shown.contains(QStringLiteral("ອໍເດີລ່າສຸດ")));
    QVERIFY(shown.contains(QStringLiteral("—"))); // a take-away badge
    QVERIFY(shown.contains(QStringLiteral("ໜ້ານີ້ຈະໂຫລດໃໝ່ທຸກ 30 ວິນາທີ")));
    QVERIFY(!shown.contains(QStringLiteral("ຍັງບໍ່ມີອໍເດີມື້ນີ້")));
    QVERIFY(app.text(QStringLiteral("ownerSubtitle")).startsWith(QStringLiteral("ອັບເດດລ່າສຸດ: ")));
    QVERIFY(app.find(QStringLiteral("dashboardRefreshButton")));
    app.shoot(QStringLiteral("owner-dashboard-1280x800"));
    // A width of 800 is below the limit for the rail, so the bottom bar must take over in the
    // running window.
    app.resize(QSize(800, 600));
    QVERIFY(app.find(QStringLiteral("navBar")));
    app.shoot(QStringLiteral("owner-dashboard-800x600"));
}

void OwnerScreenTest::emptyDayShowsNoBestSellersAndSaysSo()
{
    ScreenFixture fixture;
    FixedClock clock(kNoon); // the day's figures must not straddle midnight
    RunningApp app;
    signInAsOwner(app);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("dashboardContent")) != nullptr; }));
    // Only the dashboard's content is searched, so captions elsewhere on the owner's screen cannot
    // satisfy or spoil the checks.
    const QStringList shown = RunningApp::visibleTexts(app.find(QStringLiteral("dashboardContent")));
    QVERIFY2(shown.contains(QStringLiteral("0 ກີບ")), qPrintable(shown.join(u'|')));
    QVERIFY(shown.contains(QStringLiteral("0 ລາຍການ")));
    QVERIFY(!shown.contains(QStringLiteral("ເມນູຂາຍດີ")));
    QVERIFY(shown.contains(QStringLiteral("ຍັງບໍ່ມີອໍເດີມື້ນີ້")));
    app.shoot(QStringLiteral("owner-dashboard-empty-1280x800"));
}

void OwnerScreenTest::cashierEntryKeepsTheOwnersPage()
{
    ScreenFixture fixture;
    RunningApp app;
    signInAsOwner(app);
    app.click(navEntry(app, QStringLiteral("ການຕັ້ງຄ່າ")));
    QCOMPARE(selectedPage(app), 4);
    QCOMPARE(app.text(QStringLiteral("ownerSubtitle")), QStringLiteral("ການຕັ້ງຄ່າ"));
    // The refresh button belongs to the dashboard page and must go away with it, just as the
    // subtitle changes from the update time to the page's name.
    QVERIFY(!app.find(QStringLiteral("dashboardRefreshButton")));

    // This entry sits among the pages but is not one: it pushes the cashier shell and must leave
    // the selected index at 4.
    app.click(navEntry(app, QStringLiteral("ຮັບເງິນ")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("cashierMainScreen")) != nullptr; }));
    QTRY_VERIFY(!app.find(QStringLiteral("ownerScreen"))); // covered once the shell is pushed
    // app.find() no longer sees the covered screen, so it is looked up in the object tree instead.
    // It must still be alive there, holding its index, for the home button to return to the same
    // page.
    QCOMPARE(
        app.window()->findChild<QObject*>(QStringLiteral("ownerScreen"))->property("selectedIndex").toInt(),
        4);
    app.click(QStringLiteral("homeButton"));
    QTRY_VERIFY(!app.find(QStringLiteral("cashierMainScreen")));
    QCOMPARE(selectedPage(app), 4);
    QVERIFY(app.find(QStringLiteral("settingsScreen")));
}

void OwnerScreenTest::narrowWindowKeepsTheSelectedPage()
{
    ScreenFixture fixture;
    RunningApp app(QSize(1280, 800));
    signInAsOwner(app);
    QVERIFY(app.find(QStringLiteral("navRail")));
    app.click(navEntry(app, QStringLiteral("ໂຕະ")));
    QCOMPARE(selectedPage(app), 3);

    // The limit is tested on both sides: 900 still has the bottom bar, 901 already has the rail.
    // The page itself is checked as well as the index, since swapping the navigation could keep
    // one and lose the other.
    app.resize(QSize(900, 700));
    QVERIFY(!app.find(QStringLiteral("navRail")));
    QVERIFY(app.find(QStringLiteral("navBar")));
    QCOMPARE(selectedPage(app), 3);
    QVERIFY(app.find(QStringLiteral("tableManagementScreen")));
    app.resize(QSize(901, 700));
    QVERIFY(app.find(QStringLiteral("navRail")));
    QCOMPARE(selectedPage(app), 3);
}

void OwnerScreenTest::failedFirstLoadShowsTheErrorPanelUntilRetried()
{
    ScreenFixture fixture;
    FixedClock clock(kNoon); // the day's figures must not straddle midnight
    sellSomething(fixture.db);
    // The table has to be gone before the app starts, because the dashboard loads as soon as the
    // owner is signed in. The orders are written first, while it still exists.
    fixture.db.execute(QStringLiteral("ALTER TABLE order_items RENAME TO order_items_away"));
    RunningApp app;
    signInAsOwner(app);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("errorView")) != nullptr; }));
    QVERIFY(!app.find(QStringLiteral("dashboardContent")));
    // The message may be spread over several text items, so they are joined before looking for the
    // name of the table.
    QVERIFY(RunningApp::visibleTexts(app.find(QStringLiteral("errorView")))
                .join(u' ')
                .contains(QStringLiteral("order_items")));
    app.shoot(QStringLiteral("owner-dashboard-error-1280x800"));
    app.resize(QSize(800, 600));
    app.shoot(QStringLiteral("owner-dashboard-error-800x600"));

    // The table must be back before the retry click, which starts the load that replaces the error
    // panel with the content.
    fixture.db.execute(QStringLiteral("ALTER TABLE order_items_away RENAME TO order_items"));
    app.click(QStringLiteral("retryButton"));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("dashboardContent")) != nullptr; }));
    QVERIFY(!app.find(QStringLiteral("errorView")));
}

void OwnerScreenTest::dashboardKeepsReloadingUnderTheCashierShell()
{
    ScreenFixture fixture;
    FixedClock clock(kNoon); // the day's figures must not straddle midnight
    RunningApp app;
    signInAsOwner(app);
    // The view-model is fetched while the owner's screen is uncovered, since app.find() would
    // return null later. The pointer stays valid because the screen lives on beneath the shell.
    QObject* dashboard =
        app.find(QStringLiteral("ownerScreen"))->findChild<QObject*>(QStringLiteral("dashboardViewModel"));
    QVERIFY(dashboard);
    QCOMPARE(dashboard->property("todayOrdersText").toString(), QStringLiteral("0 ລາຍການ"));
    // At the usual 30 seconds the final check would time out, as QTRY_COMPARE waits 5 seconds by
    // default.
    dashboard->setProperty("refreshInterval", 100);

    app.click(navEntry(app, QStringLiteral("ຮັບເງິນ")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("cashierMainScreen")) != nullptr; }));
    // The order is written straight to the database and not through the cashier shell, so the
    // dashboard can learn of it only by reloading.
    OrderService(fixture.db)
        .createOrder({cartLine(menuItem(QStringLiteral("1"), QStringLiteral("Coffee"), 15000), 1)}, {}, {}, 1,
                     0);
    QTRY_COMPARE(dashboard->property("todayOrdersText").toString(), QStringLiteral("1 ລາຍການ"));
}

void OwnerScreenTest::settingsPageShowsEveryCardAndThePreview()
{
    ScreenFixture fixture;
    // A logo, rates and a saved printer that has since been removed, with the kitchen printer on.
    QImage logo(240, 120, QImage::Format_RGB32);
    logo.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is saved. The black box leaves a white margin of 20 pixels on each side of the 240 x
    // 120 logo.
    QPainter(&logo).fillRect(QRect(20, 20, 200, 80), Qt::black);
    const QString logoPath = fixture.folder.appData() + QStringLiteral("/logo.png");
    QVERIFY(logo.save(logoPath));
    fixture.db.execute(QStringLiteral("UPDATE shop SET logo_path = ?, usd_rate = 21500, thb_rate = 650, "
                                      "phone = '020 5555 1234' WHERE id = 1"),
                       {logoPath});
    // This name is not in the spooler's list below, which is what makes it a removed printer. The
    // settings must be written before the app starts and serve both window sizes.
    QSettings().setValue(PrinterSettings::kReceiptPrinterKey, QStringLiteral("XP-80 (old)"));
    QSettings().setValue(PrinterSettings::kKitchenEnabledKey, true);
    QSettings().setValue(PrinterSettings::kKitchenHostKey, QStringLiteral("127.0.0.1"));
    const auto spooler = std::make_shared<ListingSpooler>(QStringList{"XP-80", "DL-801P"});
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        AppContext::Options options;
        options.spooler = spooler;
        // A new app is started for each size on the same fixture, so the second round may find the
        // owner remembered; signInAsOwner() handles both cases.
        RunningApp app(size, options);
        signInAsOwner(app);
        app.click(navEntry(app, QStringLiteral("ການຕັ້ງຄ່າ")));
        QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("settingsContent")) != nullptr; }));
        QQuickItem* preview = app.find(QStringLiteral("receiptPreview"));
        QVERIFY(preview);
        // The preview item exists before its receipt has its full height, so the pictures wait
        // until it has grown past 200 pixels.
        QVERIFY(QTest::qWaitFor([&] { return preview->height() > 200; }));
        const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QQuickItem* content = app.find(QStringLiteral("settingsContent"));
        for (const char* card :
             {"shopCard", "picturesCard", "ratesCard", "printingCard", "lanCard", "previewCard"}) {
            QQuickItem* item = app.find(QString::fromLatin1(card));
            QVERIFY2(item, card);
            // Mapping to the flickable's content item gives a position that does not depend on how
            // far the page was scrolled for the card before.
            const qreal top =
                item->mapToItem(content->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
            // The furthest scroll position, or 0 when the content fits. With a content height of
            // 2000 and a view of 600 it is 1400: a card at 1500 would ask for 1492 and gets 1400,
            // one at 0 would ask for -8 and gets 0.
            const qreal maxY =
                std::max<qreal>(0, content->property("contentHeight").toReal() - content->height());
            content->setProperty("contentY", std::min(std::max<qreal>(0, top - 8), maxY));
            app.shoot(QStringLiteral("settings-%1-%2").arg(QString::fromLatin1(card), sizeText));
        }
    }
}

// Tab moves from field to field to the card's button; Enter presses it.
void OwnerScreenTest::keyboardFillsAndSavesTheRates()
{
    ScreenFixture fixture;
    RunningApp app;
    signInAsOwner(app);
    app.click(navEntry(app, QStringLiteral("ການຕັ້ງຄ່າ")));
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("usdRateFieldInput")) != nullptr; }));
    QQuickItem* usd = app.find(QStringLiteral("usdRateFieldInput"));
    // The Tab reason makes the field take the focus as if reached by keyboard; from here on the
    // test uses no mouse.
    usd->forceActiveFocus(Qt::TabFocusReason);
    // Typed with a thousands separator on purpose: the database must end up with the plain number
    // 21000.
    typeText(app.window(), "21,000");
    QTest::keyClick(app.window(), Qt::Key_Tab);
    QVERIFY(app.find(QStringLiteral("thbRateFieldInput"))->hasActiveFocus());
    typeText(app.window(), "650");
    QTest::keyClick(app.window(), Qt::Key_Tab);
    QQuickItem* save = app.find(QStringLiteral("saveRatesButton"));
    QVERIFY(save->hasActiveFocus());
    QQuickItem* content = app.find(QStringLiteral("settingsContent"));
    // Scrolls the rates into view for the picture. This does not move the focus, so Return still
    // goes to the save button.
    content->setProperty(
        "contentY",
        usd->mapToItem(content->property("contentItem").value<QQuickItem*>(), QPointF()).y() - 120);
    app.shoot(QStringLiteral("settings-keyboard-focus-1280x800"));
    QTest::keyClick(app.window(), Qt::Key_Return);
    // Saving may finish after the key press, hence the retry. The second rate is then read without
    // waiting, so both must be stored together.
    QTRY_COMPARE(fixture.db.scalar(QStringLiteral("SELECT usd_rate FROM shop WHERE id = 1")).toLongLong(),
                 21000);
    QCOMPARE(fixture.db.scalar(QStringLiteral("SELECT thb_rate FROM shop WHERE id = 1")).toLongLong(), 650);
}

void OwnerScreenTest::everyControlHasAnAccessibleName()
{
    ScreenFixture fixture;
    sellSomething(fixture.db);
    RunningApp app;
    signInAsOwner(app);
    // The captions double as labels in the failure message, which names the page on which a
    // control was found.
    for (const QString& page : {QStringLiteral("ພາບລວມ"), QStringLiteral("ການຕັ້ງຄ່າ")}) {
        app.click(navEntry(app, page));
        QTest::qWait(100);
        const QStringList names = app.accessibleNames();
        for (const QString& name : names)
            QVERIFY2(!name.startsWith(u'['), qPrintable(page + QStringLiteral(": ") + name));
    }
}

void OwnerScreenTest::signOutReturnsToLogin()
{
    ScreenFixture fixture;
    RunningApp app;
    signInAsOwner(app);
    app.click(QStringLiteral("ownerSignOutButton"));
    // Signing out may take a moment to change the page, so the login page is waited for and not
    // read at once.
    QVERIFY(QTest::qWaitFor([&] { return app.page() == QLatin1String("login"); }));
}

QTEST_MAIN(OwnerScreenTest)
#include "owner_screen_test.moc"
