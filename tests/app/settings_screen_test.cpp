// The settings page's view-models: filling the fields once, each card storing only its own
// values, the rate and port rules, the chosen pictures and their checks, the receipt preview, the
// saved printer against the installed ones, and the kitchen printer's connection test.
#include "app_context.h"
#include "app_fixture.h"
#include "db/database_helper.h"
#include "platform/spooler.h"
#include "png_fixture.h"
#include "services/print_service.h"
#include "services/printer_settings.h"
#include "services/readable_errors.h"
#include "utils/errors.h"
#include "viewmodels/settings_printer_view_model.h"
#include "viewmodels/settings_view_model.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// A spooler that lists a fixed set of printers (or fails to list any) and prints nothing.
class ListingSpooler : public platform::Spooler
{
public:
    // With fails set, the names are ignored and asking for the list ends in an error.
    explicit ListingSpooler(QStringList names, bool fails = false) : m_names(std::move(names)), m_fails(fails)
    {
    }
    QCoro::Task<QStringList> installedPrinters() const override
    {
        // The co_return below makes this function a coroutine, so the exception is kept in the
        // task and reaches whoever awaits it. It is not thrown at the place of the call.
        if (m_fails)
            throw StateError(QStringLiteral("lpstat: scheduler not responding"));
        co_return m_names;
    }
    QByteArray helperFileContent() const override { return {}; }
    QString helperFileSuffix() const override { return {}; }
    platform::SpoolCommand jobCommand(const QString&, const QString&, const QString&) const override
    {
        // The command "false" does nothing and exits with a failure, so a job started through this
        // spooler could not be taken for a successful print.
        return {QStringLiteral("false"), {}};
    }
    QCoro::Task<QString> probeSystemInfo() const override { co_return QStringLiteral("test"); }
    QString errorLogHead(const QString&, const QString&, const QString&) const override { return {}; }

private:
    QStringList m_names;
    bool m_fails;
};

// A raw listening socket on 127.0.0.1 that is never accepted from; with its backlog filled the
// kernel drops further connection attempts, so they never complete.
class FullBacklogListener
{
public:
    // Sets up the listener and fills its queue in one go, so the port is ready for use once the
    // constructor returns. The constructor blocks for the 200 ms wait at its end.
    FullBacklogListener()
    {
        // The order matters: bind to port 0 so that the kernel picks a free port, listen with the
        // smallest backlog, then ask which port it was. The fillers can connect only after that.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 0);
        // getsockname() reads this as the size of the buffer and writes back the size used, so it
        // has to be set beforehand.
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Even a backlog of 0 leaves the kernel room to queue a connection, so one attempt might
        // not fill it. Three attempts go beyond that.
        for (int i = 0; i < 3; ++i) {
            // Non-blocking, because a connect that the kernel leaves unanswered would otherwise
            // hold up the test itself.
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            sockaddr_in target = loopback(m_port);
            ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target);
            // The sockets are kept open on purpose: they have to occupy the queue until the test
            // is over. The destructor closes them.
            m_fillers << fd;
        }
        // The connects above return before their handshakes are done. This pause lets them reach
        // the queue before a test makes its own attempt.
        QTest::qWait(200);
    }
    ~FullBacklogListener()
    {
        for (int fd : m_fillers)
            ::close(fd);
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }

private:
    static sockaddr_in loopback(quint16 port)
    {
        // Zero-initialised, so the padding bytes of the structure hold no random values. Address
        // and port go in network byte order.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }
    int m_fd = -1;
    quint16 m_port = 0;
    QList<int> m_fillers;
};

// False for a file that cannot be opened as well as for a short write, so a test can stop before
// it works with half a file.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Drives the two view-models directly, without any QML, against a real AppContext on a temporary
// database. A test first puts the stored state in place through store() or QSettings, then builds
// the view-model, acts on it and compares the message, the fields and the stored values. The order
// matters because the view-models take over the stored values when they receive their context.
class SettingsScreenTest : public QObject
{
    Q_OBJECT

private:
    // The fixture holds the database folder that the context opens, so it has to exist first and
    // go last. m_files is a separate folder for the pictures a test chooses, apart from the shop's
    // own data folder.
    std::unique_ptr<ScreenFixture> m_fixture;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QTemporaryDir> m_files;

    // Builds the context at the first call and returns the same one afterwards. The spooler counts
    // only in that first call; later it is ignored. A test with its own spooler must therefore
    // call printerCard() before stored(), store(), message() or messageKind(), since each of these
    // would build the context without it.
    AppContext& context(std::shared_ptr<const platform::Spooler> spooler = nullptr)
    {
        if (!m_context) {
            m_context = std::make_unique<AppContext>([&] {
                AppContext::Options options(m_fixture->folder.databasePath());
                options.spooler = std::move(spooler);
                return options;
            }());
            // stored() dereferences the settings without a check, so they have to be loaded before
            // the context is handed out.
            m_context->shopSettings().load();
        }
        return *m_context;
    }
    // Returns a reference to the current settings. To compare the state before and after a save,
    // take a copy first, as failedSaveKeepsTheEditsAndSaysWhy does.
    const ShopSettings& stored() { return *context().shopSettings().settings(); }
    // Changes the stored shop behind the view-model's back: it copies the current settings, lets
    // the caller alter some fields and stores the whole copy, so fields left alone keep their
    // values.
    void store(const std::function<void(ShopSettings&)>& change)
    {
        ShopSettings next = stored();
        change(next);
        context().shopSettings().updateSettings(next);
    }
    QString message() { return context().messages().text(); }
    QString messageKind() { return context().messages().kind(); }
    // Writes a small black picture into the test's own folder and returns its path. The format is
    // set apart from the name, so a .jpg name needs "JPEG" passed with it.
    QString picture(const QString& name, const char* format = "PNG")
    {
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(Qt::black);
        const QString path = m_files->filePath(name);
        image.save(path, format);
        return path;
    }
    // Gives an empty list both for an empty folder and for one that does not exist, so a test need
    // not know whether the folder has been created.
    QStringList imagesFolder()
    {
        return QDir(m_fixture->folder.dataFolder() + QStringLiteral("/images")).entryList(QDir::Files);
    }
    // Builds a printer card on a spooler with the given list and returns once loading has ended,
    // so tests can check the choice of printer at once. Saved printer settings must be in
    // QSettings before this call.
    std::unique_ptr<SettingsPrinterViewModel> printerCard(QStringList installed, bool listFails = false)
    {
        auto vm = std::make_unique<SettingsPrinterViewModel>();
        // Receiving the context starts the loading of the printer list, which the wait below
        // follows.
        vm->setContext(&context(std::make_shared<ListingSpooler>(std::move(installed), listFails)));
        // A plain warning, because QVERIFY leaves the function with a bare return and cannot be
        // used where a value is returned. If the list never comes, the checks in the test itself
        // fail.
        if (!QTest::qWaitFor([&] { return !vm->loadingPrinters(); }))
            qWarning("the printer list never came");
        return vm;
    }

private slots:
    // The context is left out here, so each test can still prepare settings and choose a spooler
    // before the first context() call.
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        m_files = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        // The context goes first, while the database and folder it works with still exist.
        m_context.reset();
        m_fixture.reset();
        m_files.reset();
    }

    void fieldsAreFilledOnceFromTheStoredShop();
    void eachCardStoresOnlyItsOwnValues();
    void ratesAreSavedByTheirRules_data();
    void ratesAreSavedByTheirRules();
    void failedSaveKeepsTheEditsAndSaysWhy();
    void chosenPictureIsStoredAtOnceAndKeptByEveryCard();
    void unusablePicturesAreRefusedWithTheirReason_data();
    void unusablePicturesAreRefusedWithTheirReason();
    void previewFollowsPaperWidthAndRates();

    void savedPrinterNoLongerInstalledIsNamedAndDropped();
    void withoutInstalledPrintersTheSavedOneStays_data();
    void withoutInstalledPrintersTheSavedOneStays();
    void choosingAPrinterForgetsTheMissingOne();
    void printerCardSavesProtocolAndKitchenPort_data();
    void printerCardSavesProtocolAndKitchenPort();
    void testPrintWithoutPrinterAsksForOne();
    void kitchenConnectionTest_data();
    void kitchenConnectionTest();
};

void SettingsScreenTest::fieldsAreFilledOnceFromTheStoredShop()
{
    // Stored before the view-model gets its context, because that is the moment at which the
    // fields are filled.
    store([&](ShopSettings& s) {
        s.shopName = QStringLiteral("ຮ້ານກາເຟ");
        s.phone = QStringLiteral("020 555");
        s.paperWidth = 58;
        s.usdRate = 21500;
        s.thbRate = 0;
        s.vatEnabled = true;
    });
    SettingsViewModel vm;
    QVERIFY(!vm.ready());
    vm.setContext(&context());
    QVERIFY(vm.ready());
    QCOMPARE(vm.shopName(), QStringLiteral("ຮ້ານກາເຟ"));
    QCOMPARE(vm.phone(), QStringLiteral("020 555"));
    QCOMPARE(vm.whatsapp(), QString());
    QCOMPARE(vm.paperWidth(), 58);
    QVERIFY(vm.vatEnabled());
    QCOMPARE(vm.usdRateText(), QStringLiteral("21500"));
    QCOMPARE(vm.thbRateText(), QString()); // a rate of 0 shows an empty field

    // A later change of the stored shop does not overwrite what is being edited.
    vm.setShopName(QStringLiteral("editing"));
    // The stored rate becomes 1, but the field must go on showing 21500: filling happens once, not
    // at each change of the shop.
    store([&](ShopSettings& s) {
        s.shopName = QStringLiteral("changed elsewhere");
        s.usdRate = 1;
    });
    QCOMPARE(vm.shopName(), QStringLiteral("editing"));
    QCOMPARE(vm.usdRateText(), QStringLiteral("21500"));
}

void SettingsScreenTest::eachCardStoresOnlyItsOwnValues()
{
    // Known rates to start from, so that a shop card writing the rates by mistake would be
    // noticed.
    store([&](ShopSettings& s) {
        s.usdRate = 20000;
        s.thbRate = 600;
    });
    SettingsViewModel vm;
    vm.setContext(&context());

    // The spaces around the name are removed on saving; the stored name is expected without them.
    vm.setShopName(QStringLiteral("  ຮ້ານໃໝ່  "));
    vm.setPhone(QString());
    vm.setReceiptFooter(QStringLiteral("ຂອບໃຈ"));
    vm.setPaperWidth(76);
    vm.setVatEnabled(true);
    vm.setUsdRateText(QStringLiteral("99,999")); // typed, not saved
    vm.saveShopInfo();
    QCOMPARE(messageKind(), QStringLiteral("success"));
    QCOMPARE(message(), QStringLiteral("✓ ບັນທຶກສຳເລັດ"));
    QCOMPARE(stored().shopName, QStringLiteral("ຮ້ານໃໝ່"));
    QCOMPARE(stored().phone, std::optional<QString>(QString())); // stored as empty text
    QCOMPARE(stored().receiptFooter, std::optional<QString>(QStringLiteral("ຂອບໃຈ")));
    QCOMPARE(stored().paperWidth, 76);
    QVERIFY(stored().vatEnabled);
    // The rate field reads 99,999 at this point, yet the stored rate is still 20000, because only
    // saveRates() may write it.
    QCOMPARE(stored().usdRate, 20000);

    // Now the other way round: edits belonging to the shop card are left open while the rates are
    // saved.
    vm.setShopName(QStringLiteral("typed, not saved"));
    vm.setVatEnabled(false);
    vm.saveRates();
    QCOMPARE(message(), QStringLiteral("✓ ບັນທຶກອັດຕາແລກປ່ຽນສຳເລັດ"));
    QCOMPARE(stored().usdRate, 99999);
    // This field was never touched. It was filled with 600 from the stored shop, so saving writes
    // the same value back.
    QCOMPARE(stored().thbRate, 600);
    QCOMPARE(stored().shopName, QStringLiteral("ຮ້ານໃໝ່"));
    QVERIFY(stored().vatEnabled);
}

void SettingsScreenTest::ratesAreSavedByTheirRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("saved");
    // A comma is dropped as a thousands separator, so "21,000" is saved as 21000. A point is not
    // accepted: "21000.5" becomes 0 and not 21000, the same as letters or an empty field.
    QTest::addRow("thousands comma") << "21,000" << qint64(21000);
    QTest::addRow("plain") << "650" << qint64(650);
    QTest::addRow("decimals") << "21000.5" << qint64(0);
    QTest::addRow("letters") << "abc" << qint64(0);
    QTest::addRow("empty") << "" << qint64(0);
}

void SettingsScreenTest::ratesAreSavedByTheirRules()
{
    QFETCH(QString, typed);
    QFETCH(qint64, saved);
    // Both rates start at 1, so an expected 0 proves that the save wrote it. With a start at 0, a
    // save that did nothing would pass those rows.
    store([&](ShopSettings& s) {
        s.usdRate = 1;
        s.thbRate = 1;
    });
    SettingsViewModel vm;
    vm.setContext(&context());
    vm.setUsdRateText(typed);
    vm.setThbRateText(typed);
    vm.saveRates();
    QCOMPARE(stored().usdRate, saved);
    QCOMPARE(stored().thbRate, saved);
}

void SettingsScreenTest::failedSaveKeepsTheEditsAndSaysWhy()
{
    SettingsViewModel vm;
    vm.setContext(&context());
    // A copy, not a reference, so that it keeps the old values for the comparison after the failed
    // save.
    const ShopSettings before = stored();
    // The trigger makes SQLite refuse each UPDATE of the shop table with this text. The save
    // therefore fails inside the database, after the view-model has done its part, and the wording
    // leads to the disk-full message.
    m_fixture->db.execute(QStringLiteral("CREATE TRIGGER no_shop_changes BEFORE UPDATE ON shop "
                                         "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    vm.setShopName(QStringLiteral("ຮ້ານໃໝ່"));
    vm.saveShopInfo();
    QCOMPARE(messageKind(), QStringLiteral("error"));
    // Said in Lao, with what to do; SQLite's own words go to the log.
    QCOMPARE(message(), ReadableErrors::kDiskFull);
    // The flag has to drop after a failure too, or the card would stay marked as saving.
    QVERIFY(!vm.savingShop());
    QCOMPARE(vm.shopName(), QStringLiteral("ຮ້ານໃໝ່"));
    QCOMPARE(stored(), before);

    // The trigger is still in place, so the rates card meets the same failure.
    vm.setUsdRateText(QStringLiteral("21000"));
    vm.saveRates();
    QCOMPARE(messageKind(), QStringLiteral("error"));
    QVERIFY(!vm.savingRates());
    QCOMPARE(vm.usdRateText(), QStringLiteral("21000"));
}

void SettingsScreenTest::chosenPictureIsStoredAtOnceAndKeptByEveryCard()
{
    // The old logo lies in the test's own folder, not in the shop's images folder, so it does not
    // count in the folder check below.
    const QString oldLogo = picture(QStringLiteral("old.png"));
    store([&](ShopSettings& s) { s.logoUrl = oldLogo; });
    {
        SettingsViewModel vm;
        vm.setContext(&context());
        QCOMPARE(vm.logoPath(), oldLogo);
        vm.setShopName(QStringLiteral("ຍັງບໍ່ໄດ້ບັນທຶກ"));
        // The picture's source lies outside the data folder. The checks that follow expect a path
        // inside images, starting with logo_ and keeping the .jpg ending, so the shop refers to
        // its own copy and not to the chosen file.
        vm.pickImage(QStringLiteral("logo"), QUrl::fromLocalFile(picture(QStringLiteral("new.jpg"), "JPEG")));
        QVERIFY2(vm.logoPath().startsWith(m_fixture->folder.dataFolder() + QStringLiteral("/images/logo_")),
                 qPrintable(vm.logoPath()));
        QVERIFY(vm.logoPath().endsWith(QStringLiteral(".jpg")));
        QVERIFY(QFile::exists(vm.logoPath()));
        QCOMPARE(vm.logoSource(), QUrl::fromLocalFile(vm.logoPath()));
        QCOMPARE(vm.qrPath(), QString());
        QCOMPARE(messageKind(), QStringLiteral("success"));
        QCOMPARE(message(), SettingsViewModel::kLogoSaved);
        // Stored without any card's save; the shop card's unsaved edit is not.
        QCOMPARE(stored().logoUrl, std::optional<QString>(vm.logoPath()));
        QVERIFY(stored().shopName != QStringLiteral("ຍັງບໍ່ໄດ້ບັນທຶກ"));
    } // left without saving
    // Copied, because it is compared again after the later saves, when the stored settings may
    // have changed.
    const std::optional<QString> newLogo = stored().logoUrl;
    // One file only: the copy of the new logo.
    QCOMPARE(imagesFolder().size(), 1);

    // A fresh view-model, as after coming back to the page, has to take the stored logo over;
    // otherwise its saves could write the old one back.
    SettingsViewModel vm;
    vm.setContext(&context());
    vm.pickImage(QStringLiteral("qr"), QUrl::fromLocalFile(picture(QStringLiteral("pay.png"))));
    QCOMPARE(message(), SettingsViewModel::kQrSaved);
    QCOMPARE(stored().qrUrl, std::optional<QString>(vm.qrPath()));
    // Either card's save afterwards keeps both pictures.
    vm.setUsdRateText(QStringLiteral("21000"));
    vm.saveRates();
    QCOMPARE(stored().usdRate, 21000);
    QCOMPARE(stored().logoUrl, newLogo);
    QCOMPARE(stored().qrUrl, std::optional<QString>(vm.qrPath()));
    vm.saveShopInfo();
    QCOMPARE(stored().logoUrl, newLogo);
    QCOMPARE(stored().qrUrl, std::optional<QString>(vm.qrPath()));
}

void SettingsScreenTest::unusablePicturesAreRefusedWithTheirReason_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("unreadable file") << "unreadable";
    QTest::addRow("missing file") << "missing";
    QTest::addRow("folder named like a picture") << "folder";
    QTest::addRow("text file named .png") << "text";
    QTest::addRow("decompression bomb") << "bomb";
    QTest::addRow("picture folder cannot take the copy") << "copyFails";
}

void SettingsScreenTest::unusablePicturesAreRefusedWithTheirReason()
{
    QFETCH(QString, kind);
    const QString oldLogo = picture(QStringLiteral("old.png"));
    store([&](ShopSettings& s) { s.logoUrl = oldLogo; });
    // The row "missing" has no branch below: this path is simply never created.
    QString chosen = m_files->filePath(QStringLiteral("chosen.png"));
    if (kind == QLatin1String("unreadable")) {
        chosen = picture(QStringLiteral("locked.png"));
        // Without any permission the file cannot be read by an ordinary account. Root reads it all
        // the same, which would make the case meaningless, so it is skipped then.
        QFile::setPermissions(chosen, {});
        if (QFileInfo(chosen).isReadable())
            QSKIP("this account reads any file (root)");
    } else if (kind == QLatin1String("folder")) {
        // Creates a folder with the name chosen.png, so an ending that looks right is not enough.
        QVERIFY(QDir().mkpath(chosen));
    } else if (kind == QLatin1String("text")) {
        QVERIFY(writeFile(chosen, "these are not the pixels you are looking for\n"));
    } else if (kind == QLatin1String("bomb")) {
        // 20000 by 20000 is 400 million pixels, about 1.6 GB at four bytes each. The picture has
        // to be refused without harm to the running program.
        QVERIFY(writeFile(chosen, oneBitPng(20000, 20000)));
    } else if (kind == QLatin1String("copyFails")) {
        chosen = picture(QStringLiteral("fine.png"));
        // A file where the picture folder should be: the copy cannot be made.
        QDir(m_fixture->folder.dataFolder() + QStringLiteral("/images")).removeRecursively();
        QVERIFY(writeFile(m_fixture->folder.dataFolder() + QStringLiteral("/images"), "x"));
    }

    SettingsViewModel vm;
    vm.setContext(&context());
    // Attached after setContext(), so the signal from filling the fields is not counted and 0
    // means that the refused picture changed nothing.
    QSignalSpy changed(&vm, &SettingsViewModel::changed);
    vm.pickImage(QStringLiteral("logo"), QUrl::fromLocalFile(chosen));
    QCOMPARE(messageKind(), QStringLiteral("error"));
    QVERIFY(!message().isEmpty());
    QVERIFY2(!message().contains(QStringLiteral("Exception: ")), qPrintable(message()));
    QCOMPARE(vm.logoPath(), oldLogo);
    QCOMPARE(changed.count(), 0);
    // In the copyFails case images is a file, so there is no folder to list. In the others, a
    // refused picture must not leave a copy behind.
    if (kind != QLatin1String("copyFails"))
        QCOMPARE(imagesFolder(), QStringList());
    QCOMPARE(stored().logoUrl, std::optional<QString>(oldLogo));
}

void SettingsScreenTest::previewFollowsPaperWidthAndRates()
{
    SettingsViewModel vm;
    vm.setContext(&context());
    QCOMPARE(vm.preview().width(), 576); // 80 mm
    QSignalSpy redrawn(&vm, &SettingsViewModel::previewChanged);

    vm.setPaperWidth(58);
    // The new preview does not have to be there right after the setter returns, so the width is
    // polled.
    QTRY_COMPARE(vm.preview().width(), 384);
    // The height without any rate is the reference: a rate adds a line and makes the picture
    // taller, and taking the rate away must bring back exactly this height.
    const int withoutRates = vm.preview().height();

    vm.setUsdRateText(QStringLiteral("21,000"));
    QTRY_VERIFY(vm.preview().height() > withoutRates); // the dollar line appears
    vm.setUsdRateText(QStringLiteral("21000.5"));
    QTRY_COMPARE(vm.preview().height(), withoutRates); // and goes with a rate read as 0
    // Three changes were made: the width, a valid rate and an invalid one. More signals are
    // allowed, since the number of redraws for each change is not fixed here.
    QVERIFY(redrawn.count() >= 3);
    QCOMPARE(stored().paperWidth, 80); // the preview saves nothing
}

void SettingsScreenTest::savedPrinterNoLongerInstalledIsNamedAndDropped()
{
    // Has to be saved before the card is built, because the card compares it with the list while
    // loading.
    QSettings().setValue(PrinterSettings::kReceiptPrinterKey, QStringLiteral("Old XP-80"));
    auto vm = printerCard({QStringLiteral("XP-58"), QStringLiteral("DL-801P")});
    QCOMPARE(vm->printers(), QStringList({QStringLiteral("XP-58"), QStringLiteral("DL-801P")}));
    QCOMPARE(vm->missingPrinter(), QStringLiteral("Old XP-80"));
    QCOMPARE(vm->missingPrinterWarning(),
             QStringLiteral("⚠ ເຄື່ອງພິມ \"Old XP-80\" ບໍ່ຢູ່ໃນລະບົບແລ້ວ (ອາດຖືກຕິດຕັ້ງໃໝ່ ຫລື ປ່ຽນຊື່) — "
                            "ກະລຸນາເລືອກໃໝ່ ແລະ ບັນທຶກ"));
    // The missing printer is named in the warning but not kept as the choice, so nothing is
    // selected and a test print is not offered.
    QCOMPARE(vm->selectedPrinter(), QString());
    QVERIFY(!vm->canTestPrint());

    vm->savePrinterPrefs();
    QCOMPARE(message(), QStringLiteral("✓ ບັນທຶກການຕັ້ງຄ່າເຄື່ອງພິມສຳເລັດ"));
    // Saving without a choice removes the key altogether instead of storing an empty name.
    QVERIFY(!QSettings().contains(PrinterSettings::kReceiptPrinterKey));
}

void SettingsScreenTest::withoutInstalledPrintersTheSavedOneStays_data()
{
    QTest::addColumn<bool>("listFails");
    QTest::addRow("no printer installed") << false;
    QTest::addRow("printer list cannot be read") << true;
}

void SettingsScreenTest::withoutInstalledPrintersTheSavedOneStays()
{
    QFETCH(bool, listFails);
    QSettings().setValue(PrinterSettings::kReceiptPrinterKey, QStringLiteral("XP-80"));
    // An empty list says nothing about whether this one printer is gone, and neither does a failed
    // one. The saved name therefore stays selected without a warning, in contrast to the test
    // above, where other printers were found.
    auto vm = printerCard({}, listFails);
    QVERIFY(vm->printers().isEmpty());
    QCOMPARE(vm->selectedPrinter(), QStringLiteral("XP-80"));
    QCOMPARE(vm->missingPrinterWarning(), QString());
    QVERIFY(vm->canTestPrint());
}

void SettingsScreenTest::choosingAPrinterForgetsTheMissingOne()
{
    QSettings().setValue(PrinterSettings::kReceiptPrinterKey, QStringLiteral("Gone"));
    auto vm = printerCard({QStringLiteral("XP-80")});
    QCOMPARE(vm->missingPrinter(), QStringLiteral("Gone"));
    // Choosing clears the warning at once, before anything is saved; the save afterwards replaces
    // the old name.
    vm->choosePrinter(QStringLiteral("XP-80"));
    QCOMPARE(vm->missingPrinter(), QString());
    QVERIFY(vm->canTestPrint());
    vm->savePrinterPrefs();
    QCOMPARE(QSettings().value(PrinterSettings::kReceiptPrinterKey).toString(), QStringLiteral("XP-80"));
}

void SettingsScreenTest::printerCardSavesProtocolAndKitchenPort_data()
{
    QTest::addColumn<QString>("storedProtocol");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("portField");
    QTest::addColumn<int>("savedPort");
    // The port is trimmed before it is read, so " 9200 " gives 9200. Letters, or a number above
    // 65535 such as 70000, fall back to 9100.
    QTest::addRow("escpos, port 9200") << "escpos"
                                       << "escpos"
                                       << " 9200 " << 9200;
    QTest::addRow("older windows value shows as TSPL, port letters") << "windows"
                                                                     << "tspl"
                                                                     << "abc" << 9100;
    QTest::addRow("tspl, port beyond 65535") << "tspl"
                                             << "tspl"
                                             << "70000" << 9100;
}

void SettingsScreenTest::printerCardSavesProtocolAndKitchenPort()
{
    QFETCH(QString, storedProtocol);
    QFETCH(QString, portField);
    QSettings().setValue(PrinterSettings::kProtocolKey, storedProtocol);
    auto vm = printerCard({QStringLiteral("XP-80")});
    // QTEST compares with the column of that name in the current data row, so "shown" needs no
    // QFETCH. The port check at the end works the same way.
    QTEST(vm->protocol(), "shown");
    QCOMPARE(vm->kitchenPortText(), QStringLiteral("9100"));
    QCOMPARE(vm->kitchenSubtitle(), QStringLiteral("ປິດ → ສ່ົງໃບສັ່ງຄົວໄປເຄື່ອງດຽວກັບໜ້າຮ້ານ"));

    vm->setKitchenEnabled(true);
    QCOMPARE(vm->kitchenSubtitle(), QStringLiteral("ສ່ົງໃບສັ່ງຄົວໄປ (ຍັງບໍ່ໄດ້ຕັ້ງ IP)"));
    vm->setKitchenHost(QStringLiteral(" 127.0.0.1 "));
    vm->setKitchenPortText(portField);
    // The line shows host and port just as typed, spaces included. They are tidied only on saving,
    // where the host is expected as 127.0.0.1.
    QCOMPARE(vm->kitchenSubtitle(), QStringLiteral("ສ່ົງໃບສັ່ງຄົວໄປ  127.0.0.1 :") + portField);
    vm->savePrinterPrefs();

    const PrinterSettings saved = PrinterSettings::load();
    // Compared with what the card shows, not with the stored value: an old "windows" entry is
    // rewritten as "tspl" by the save.
    QCOMPARE(saved.protocol, vm->protocol());
    QVERIFY(saved.kitchenEnabled);
    QCOMPARE(saved.kitchenHost, QStringLiteral("127.0.0.1"));
    QTEST(saved.kitchenPort, "savedPort");
}

void SettingsScreenTest::testPrintWithoutPrinterAsksForOne()
{
    auto vm = printerCard({QStringLiteral("XP-80")});
    QVERIFY(!vm->canTestPrint());
    // Called although canTestPrint() is false: the method has to refuse by itself and must not
    // rely on a disabled button.
    vm->testPrint();
    QCOMPARE(messageKind(), QStringLiteral("error"));
    QCOMPARE(message(), QStringLiteral("ກະລຸນາເລືອກເຄື່ອງພິມກ່ອນ"));
    QVERIFY(!vm->testPrinting());
}

void SettingsScreenTest::kitchenConnectionTest_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("reachable");
    QTest::addRow("listener on loopback") << "listening" << true;
    QTest::addRow("closed port") << "closed" << false;
    QTest::addRow("listener with a full backlog") << "fullBacklog" << false;
    QTest::addRow("letters in the port field") << "lettersPort" << true;
}

void SettingsScreenTest::kitchenConnectionTest()
{
    QFETCH(QString, peer);
    QFETCH(bool, reachable);
    // Both listeners live in the outer scope, so they stay open until the connection test has
    // finished. Neither accepts a connection; for the reachable rows the kernel completes the
    // handshake on its own.
    QTcpServer listening;
    std::unique_ptr<FullBacklogListener> full;
    quint16 port = 0;
    QString portField;
    if (peer == QLatin1String("listening")) {
        QVERIFY(listening.listen(QHostAddress::LocalHost, 0));
        port = listening.serverPort();
    } else if (peer == QLatin1String("closed")) {
        // Listening for a moment finds a port that is free. After close() nobody answers on it, so
        // the attempt is refused.
        QVERIFY(listening.listen(QHostAddress::LocalHost, 0));
        port = listening.serverPort();
        listening.close();
    } else if (peer == QLatin1String("fullBacklog")) {
        full = std::make_unique<FullBacklogListener>();
        port = full->port();
    } else {
        // Letters in the port field test the default port 9100.
        if (!listening.listen(QHostAddress::LocalHost, 9100))
            QSKIP("port 9100 is taken on this machine");
        port = 9100;
        portField = QStringLiteral("abc");
    }

    // No installed printer is needed: the kitchen printer is reached by address alone.
    auto vm = printerCard({});
    vm->setKitchenEnabled(true);
    vm->setKitchenHost(QStringLiteral("127.0.0.1"));
    vm->setKitchenPortText(portField.isEmpty() ? QString::number(port) : portField);
    vm->testKitchenConnection();
    // Still set right after the call, so the attempt runs in the background and does not block the
    // page.
    QVERIFY(vm->testingConnection());
    // The attempt at the full backlog never completes, so the card has to give up by itself within
    // these six seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!vm->testingConnection(), 6000);
    // In the row with letters the message must name 9100, the port really tried, and not the typed
    // "abc".
    const QString target = QStringLiteral("(127.0.0.1:%1)").arg(port);
    QCOMPARE(message(),
             reachable ? QStringLiteral("✓ ເຊື່ອມຕໍ່ສຳເລັດ ") + target : QStringLiteral("✗ ເຊື່ອມຕໍ່ບໍ່ໄດ້ ") + target);
    QCOMPARE(messageKind(), reachable ? QStringLiteral("success") : QStringLiteral("error"));
    QVERIFY(!QSettings().contains(PrinterSettings::kKitchenHostKey)); // a test saves nothing

    // A host of spaces counts as empty. The message is checked without waiting, so the refusal
    // comes before any attempt to connect.
    vm->setKitchenHost(QStringLiteral("  "));
    vm->testKitchenConnection();
    QCOMPARE(message(), QStringLiteral("ກະລຸນາໃສ່ IP ກ່ອນ"));
}

QTEST_MAIN(SettingsScreenTest)
#include "settings_screen_test.moc"
