// Shop settings: loading, saving every field, the missing row, notifications and receipt pictures.
#include "db/database.h"
#include "services/image_store.h"
#include "services/shop_settings_service.h"
#include "test_env.h"
#include "utils/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// The shop name and the paper width differ from the seeded row ("My Restaurant", 80), so a save
// that did nothing could not pass.
ShopSettings sample()
{
    ShopSettings s;
    s.shopName = QStringLiteral("Café Mekong");
    s.phone = QStringLiteral("020 5555 1234");
    s.whatsapp = QStringLiteral("+856 20 5555 1234");
    s.address = QStringLiteral("ບ້ານ ສີສະຫວາດ, ວຽງຈັນ");
    s.logoUrl = QStringLiteral("/images/logo_1.png");
    // Left empty so that a missing picture has to survive the round trip through the database as
    // an empty optional, not as an empty text.
    s.qrUrl = std::nullopt;
    s.receiptFooter = QStringLiteral("ຂອບໃຈ");
    s.paperWidth = 58;
    s.usdRate = 21500;
    s.thbRate = 620;
    s.vatEnabled = true;
    s.taxRate = 10;
    s.printerConfigJson = QStringLiteral("{}");
    return s;
}
} // namespace

// The service keeps the loaded settings in memory and signals `changed`. The tests therefore look
// at both sides: the value and signal of the service in use, and the stored row, read by SQL or by
// a second service.
class ShopSettingsServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void loadReadsTheShopRowAndNotifies();
    void updateWritesEveryFieldAndNotifies();
    void updateCreatesAMissingRow();
    void failedUpdateKeepsTheOldValue();
    void picturesCarryTheirPrefix();
};

// Loading without a shop row is not an error: the settings stay empty and listeners are still
// notified. Seeding the same folder then fills the database the service already refers to, so a
// second load() finds the row.
void ShopSettingsServiceTest::loadReadsTheShopRowAndNotifies()
{
    TempDataFolder folder;
    Database& db = folder.database();
    ShopSettingsService service(db);
    QSignalSpy spy(&service, &ShopSettingsService::changed);
    service.load();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(service.settings(), std::nullopt);

    folder.seededDatabase();
    service.load();
    QCOMPARE(spy.count(), 2);
    QVERIFY(service.settings().has_value());
    QCOMPARE(service.settings()->shopName, QStringLiteral("My Restaurant"));
    QCOMPARE(service.settings()->paperWidth, 80);
}

void ShopSettingsServiceTest::updateWritesEveryFieldAndNotifies()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    ShopSettingsService service(db);
    service.load();
    // Created after load(), which signals too; otherwise the count below would be 2.
    QSignalSpy spy(&service, &ShopSettingsService::changed);

    const ShopSettings wanted = sample();
    service.updateSettings(wanted);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(service.settings(), std::optional<ShopSettings>(wanted));

    // A second service has no value in memory, so what it returns after load() must come from the
    // stored row.
    ShopSettingsService fresh(db);
    fresh.load();
    QCOMPARE(fresh.settings(), std::optional<ShopSettings>(wanted));
    // Fields the settings record does not carry stay as they were.
    QCOMPARE(db.scalar(QStringLiteral("SELECT name_lao FROM shop WHERE id = 1")).toString(),
             QStringLiteral("ຮ້ານອາຫານ"));
}

// Saving must work on a database without a shop row. It creates the row with id 1 and fills in a
// currency that the settings record was not given.
void ShopSettingsServiceTest::updateCreatesAMissingRow()
{
    TempDataFolder folder;
    Database& db = folder.database();
    ShopSettingsService service(db);
    service.load();
    service.updateSettings(sample());

    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM shop")).toLongLong(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT currency FROM shop WHERE id = 1")).toString(),
             QStringLiteral("LAK"));
    ShopSettingsService afterRestart(db);
    afterRestart.load();
    QCOMPARE(afterRestart.settings(), std::optional<ShopSettings>(sample()));

    // The next save finds the row and updates it.
    ShopSettingsChanges rename;
    // Only the name is set in the changes; copyWith takes the other fields from the sample.
    rename.shopName = QStringLiteral("Second");
    service.updateSettings(sample().copyWith(rename));
    QCOMPARE(db.scalar(QStringLiteral("SELECT name FROM shop")).toString(), QStringLiteral("Second"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM shop")).toLongLong(), 1);
}

void ShopSettingsServiceTest::failedUpdateKeepsTheOldValue()
{
    TempDataFolder folder;
    Database& db = folder.seededDatabase();
    ShopSettingsService service(db);
    service.load();
    const auto before = service.settings();
    QSignalSpy spy(&service, &ShopSettingsService::changed);
    // Makes the coming write to `shop` fail inside the database, so the error arises during the
    // save itself.
    refuseUpdates(db, QStringLiteral("refuse_shop"), QStringLiteral("shop"), {}, QStringLiteral("disk full"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, service.updateSettings(sample()));
    // The order inside a save matters: the value in memory and the signal may follow only a
    // successful write, or screens would show settings that were not stored.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(service.settings(), before);
}

void ShopSettingsServiceTest::picturesCarryTheirPrefix()
{
    TempDataFolder folder;
    QTemporaryDir outside;
    const QString source = QDir(outside.path()).filePath(QStringLiteral("qr-code.jpeg"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    // Closed before copying, so the buffered bytes are on disk when the file is read.
    file.close();

    // One source is copied under two prefixes. The stored name is the prefix, an underscore, 13
    // digits and the source's extension; the prefix keeps logo and QR apart even if the digits are
    // equal.
    const QString logo = ImageStore::copyIntoImages(source, QStringLiteral("logo"));
    const QString qr = ImageStore::copyIntoImages(source, QStringLiteral("qr"));
    QVERIFY2(QRegularExpression(QStringLiteral("^logo_\\d{13}\\.jpeg$"))
                 .match(QFileInfo(logo).fileName())
                 .hasMatch(),
             qPrintable(logo));
    QVERIFY2(
        QRegularExpression(QStringLiteral("^qr_\\d{13}\\.jpeg$")).match(QFileInfo(qr).fileName()).hasMatch(),
        qPrintable(qr));
    // The user's own picture must still be there: it is copied, not moved.
    QVERIFY(QFileInfo::exists(source));
}

QTEST_GUILESS_MAIN(ShopSettingsServiceTest)
#include "shop_settings_service_test.moc"
