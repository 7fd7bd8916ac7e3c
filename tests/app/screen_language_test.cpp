// The screens' language from outside: choosing English on the settings page turns the running
// screens English at once (QML texts, texts the view-models hand out, money), choosing Lao turns
// them back, the choice survives a restart, and printouts stay Lao whatever the screens read.
#include "app_fixture.h"
#include "app_harness.h"
#include "back_office_screen.h"
#include "printing/print_samples.h"
#include "printing/receipt_renderer.h"
#include "services/screen_texts.h"
#include "services/tables_service.h"
#include "viewmodels/screen_format.h"
#include "viewmodels/screen_language.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtQml/QQmlExtensionPlugin>

// A statically linked QML module has to be imported by name like this; otherwise the linker may
// drop the plugin and the engine would not find the module's types.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

// Each test builds its own fixture and application, so no running window is carried from one to
// the next. The translations, however, are looked up through QCoreApplication, which the whole
// process shares. That is why each test that switches to English ends by choosing Lao again; a new
// test should do the same.
class ScreenLanguageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void switchAppliesAtOnceAndBack();
    void choiceKeptOverRestart();
    void printoutsStayLao();
    void coreTextsFollowTheScreens_data();
    void coreTextsFollowTheScreens();
};

void ScreenLanguageTest::initTestCase()
{
    prepareScreens();
}

void ScreenLanguageTest::switchAppliesAtOnceAndBack()
{
    // Declared before the application, so it is destroyed after it. Keep this order in each test
    // here.
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.loaded());
    // The settings page as the owner reaches it, through the owner's navigation.
    QVERIFY(app.settle());
    app.submitLogin(QStringLiteral("owner"), kOwnerPassword);
    QVERIFY(QTest::qWaitFor([&] { return app.page() == QLatin1String("owner"); }));
    // The entry is found by its Lao label, so this step works only while the screens still read
    // Lao.
    app.click(app.navEntry(QStringLiteral("navRail"), QStringLiteral("ການຕັ້ງຄ່າ")));
    // The page may not exist yet when polling starts, so the pointer is tested before its
    // visibility.
    QVERIFY(QTest::qWaitFor([&] {
        QQuickItem* page = app.find(QStringLiteral("settingsScreen"));
        return page && page->isVisible();
    }));
    QCOMPARE(app.context().language().code(), ScreenLanguage::kLao);
    QVERIFY(showsText(app, QStringLiteral("ຂໍ້ມູນຮ້ານ")));
    QCOMPARE(app.messages().property("ownerActionText").toString(), QStringLiteral("ເລືອກເຄື່ອງພິມ"));

    // What the owner typed on the page stays through the switch: the page is the same one.
    QPointer<QQuickItem> settingsPage = app.find(QStringLiteral("settingsScreen"));
    // The QPointer above turns null if the page is destroyed, which is how a rebuilt page is
    // noticed after the switch. This plain pointer is used only before the switch; afterwards the
    // field is looked up again.
    QQuickItem* shopName = app.find(QStringLiteral("shopNameFieldInput"));
    QVERIFY(settingsPage && shopName);
    app.click(shopName);
    // The End key puts the cursor behind the text already in the field, so the typed characters
    // are appended to "My Restaurant" instead of landing in front of it or inside it.
    QTest::keyClick(app.window(), Qt::Key_End);
    for (const char c : QByteArrayLiteral(" typed, not saved"))
        QTest::keyClick(app.window(), c);
    QCOMPARE(shopName->property("text").toString(), QStringLiteral("My Restaurant typed, not saved"));

    // The switch is made with the page's own button here, which covers the way from the click to
    // the new texts. The other tests call choose() directly.
    app.click(QStringLiteral("language_en"));
    // QML texts, a view-model's text property and the money format, on the same running window.
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("Shop details")); }));
    QVERIFY(!showsText(app, QStringLiteral("ຂໍ້ມູນຮ້ານ")));
    QVERIFY(showsText(app, QStringLiteral("Save shop details")));
    QCOMPARE(app.messages().property("ownerActionText").toString(), QStringLiteral("Choose printer"));
    // The fraction is cut off, not rounded: 12500.9 reads 12,500, where rounding would give
    // 12,501. The Lao check further down expects the same number with the other unit.
    QCOMPARE(ScreenFormat::currency(12500.9), QStringLiteral("12,500 kip"));
    // The date changes its pattern, not just its words: 7 March is "7 Mar" in English and "07/03",
    // day first, in Lao.
    QCOMPARE(ScreenFormat::dateTime(QDateTime(QDate(2025, 3, 7), QTime(14, 5))),
             QStringLiteral("7 Mar 14:05"));
    app.shoot(QStringLiteral("settings-en"));
    // Objects given to deleteLater() live until their event is handled. Handling those events now
    // makes a replaced page really disappear; without this the QPointer could still be set and the
    // next check would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!settingsPage.isNull(), "the page was built afresh");
    // The old page being alive is not enough, since a second one could stand beside it. The lookup
    // has to lead to the very same object.
    QCOMPARE(app.find(QStringLiteral("settingsScreen")), settingsPage.data());
    QCOMPARE(app.find(QStringLiteral("shopNameFieldInput"))->property("text").toString(),
             QStringLiteral("My Restaurant typed, not saved"));

    app.click(QStringLiteral("language_lo"));
    QVERIFY(QTest::qWaitFor([&] { return showsText(app, QStringLiteral("ຂໍ້ມູນຮ້ານ")); }));
    QVERIFY(!showsText(app, QStringLiteral("Shop details")));
    QCOMPARE(app.messages().property("ownerActionText").toString(), QStringLiteral("ເລືອກເຄື່ອງພິມ"));
    QCOMPARE(ScreenFormat::currency(12500.9), QStringLiteral("12,500 ກີບ"));
    QCOMPARE(ScreenFormat::dateTime(QDateTime(QDate(2025, 3, 7), QTime(14, 5))),
             QStringLiteral("07/03 14:05"));
}

void ScreenLanguageTest::choiceKeptOverRestart()
{
    // One fixture serves both applications, so whatever the first one stores is there for the
    // second.
    ScreenFixture fixture;
    {
        // The inner block destroys the first application before the second is built. The second
        // can then learn the language only from what was stored, not from a live object.
        RunningApp first;
        QVERIFY(first.loaded());
        QVERIFY(first.settle());
        QVERIFY(showsText(first, QStringLiteral("ເຂົ້າສູ່ລະບົບ")));
        first.context().language().choose(ScreenLanguage::kEnglish);
        QVERIFY(QTest::qWaitFor([&] { return showsText(first, QStringLiteral("Sign in")); }));
    }
    RunningApp second;
    QVERIFY(second.loaded());
    QVERIFY(second.settle());
    QCOMPARE(second.context().language().code(), ScreenLanguage::kEnglish);
    QVERIFY(showsText(second, QStringLiteral("Sign in")));
    QVERIFY(!showsText(second, QStringLiteral("ເຂົ້າສູ່ລະບົບ")));
    second.context().language().choose(ScreenLanguage::kLao);
    QVERIFY(QTest::qWaitFor([&] { return showsText(second, QStringLiteral("ເຂົ້າສູ່ລະບົບ")); }));
}

void ScreenLanguageTest::printoutsStayLao()
{
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.loaded());
    const ReceiptInput sample = testReceiptSample();
    // Drawn before the switch as the reference. The second drawing uses the same sample, so the
    // language is the only thing that differs between them.
    const QImage lao = renderReceipt(sample).image;
    app.context().language().choose(ScreenLanguage::kEnglish);
    // The catalogue is really installed: the screens read English now.
    QCOMPARE(QCoreApplication::translate("zolvo::ScreenFormat", " ກີບ"), QStringLiteral(" kip"));
    const QImage whileEnglish = renderReceipt(sample).image;
    // Two null images compare equal, so without this check a renderer that drew nothing would pass
    // the comparison.
    QVERIFY(!lao.isNull());
    QVERIFY2(whileEnglish == lao, "the receipt changed with the screens' language");
    app.context().language().choose(ScreenLanguage::kLao);
}

void ScreenLanguageTest::coreTextsFollowTheScreens_data()
{
    QTest::addColumn<QString>("lao");
    QTest::addColumn<QString>("english");
    QTest::addRow("a whole sentence")
        << QStringLiteral("ກະລຸນາໃສ່ເຫດຜົນ") << QStringLiteral("Please give a reason");
    // The Lao text arrives with its values already filled in, so the translation has to recognise
    // the sentence around "5" and "#12" and carry both over into the English one.
    QTest::addRow("values filled in")
        << TablesService::kCloseRefused.arg(QStringLiteral("5"), QStringLiteral("#12"))
        << QStringLiteral("Cannot close table 5: order #12 is still unpaid");
    // Here one filled-in value needs translating as well: the field name becomes "Shop name",
    // while the number 120 is carried over as it is.
    QTest::addRow("a value that is a text itself")
        << QString::fromUtf8(ScreenTexts::kTooLong).arg(QStringLiteral("ຊື່ຮ້ານ")).arg(120)
        << QStringLiteral("Shop name is too long: 120 characters at most");
    // Two failures joined by " / ", each with its own prefix before a colon. Prefixes and
    // sentences have to be translated piece by piece and put together again with the same
    // separators.
    QTest::addRow("print failures joined")
        << QStringLiteral("ໜ້າຮ້ານ: ກະລຸນາເລືອກເຄື່ອງພິມໃນການຕັ້ງຄ່າກ່ອນ / ຄົວ: ບໍ່ມີລາຍການຄົວ")
        << QStringLiteral("Counter: Choose a printer in the settings first / Kitchen: No kitchen items");
    QTest::addRow("a sign before the sentence") << QStringLiteral("✓ ຊຳລະສຳເລັດ") << QStringLiteral("✓ Paid");
    // Text without a translation has to come back unchanged, so both columns are equal.
    QTest::addRow("the shop's own data stays") << QStringLiteral("ເຂົ້າຈີ່ 中文") << QStringLiteral("ເຂົ້າຈີ່ 中文");
}

void ScreenLanguageTest::coreTextsFollowTheScreens()
{
    QFETCH(QString, lao);
    QFETCH(QString, english);
    ScreenFixture fixture;
    RunningApp app;
    QVERIFY(app.loaded());
    // While the screens read Lao, the lookup has to hand the text back untouched.
    QCOMPARE(ScreenTexts::translated(lao), lao);
    app.messages().showError(lao);
    QCOMPARE(app.messages().text(), lao);

    app.context().language().choose(ScreenLanguage::kEnglish);
    QCOMPARE(ScreenTexts::translated(lao), english);
    // The message bar shows the core's Lao sentences in the screens' language.
    app.messages().showError(lao);
    QCOMPARE(app.messages().text(), english);
    app.context().language().choose(ScreenLanguage::kLao);
    QCOMPARE(ScreenTexts::translated(lao), lao);
}

QTEST_MAIN(ScreenLanguageTest)
#include "screen_language_test.moc"
