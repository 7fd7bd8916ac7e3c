#pragma once

#include "checkout/checkout_service.h"
#include "db/database_helper.h"
#include "services/auth_service.h"
#include "services/print_service.h"
#include "services/shop_settings_service.h"
#include "viewmodels/message_center.h"
#include "viewmodels/navigator.h"
#include "viewmodels/screen_language.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <memory>

class QQmlEngine;

namespace zolvo {

class ChangeFeed;
class Database;
class SqliteDatabase;
class LanService;

namespace platform {
class Spooler;
}

/// Everything the screens share, built once by start-up (or by a test on its own data folder):
/// the database connection, the signed-in user, the shop settings, the message bar, the
/// navigator, the printer preferences, the print service and the checkout. View-models receive it;
/// nothing reaches these through a process-wide instance.
class AppContext : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zolvo::AuthService* auth READ authObject CONSTANT)
    Q_PROPERTY(zolvo::ShopSettingsService* shopSettings READ shopSettingsObject CONSTANT)
    Q_PROPERTY(zolvo::MessageCenter* messages READ messagesObject CONSTANT)
    Q_PROPERTY(zolvo::Navigator* navigator READ navigatorObject CONSTANT)
    Q_PROPERTY(zolvo::ScreenLanguage* language READ languageObject CONSTANT)

public:
    struct Options
    {
        explicit Options(QString path = {}) : databasePath(std::move(path)) {}

        /// The database file; opened (and created) when the context is built.
        QString databasePath;
        /// The shop's server in place of the file ("postgresql://user@host:port/dbname"), and its
        /// password; the file when empty.
        QString serverAddress;
        QString serverPassword;
        /// The road print jobs take to the spooler; the machine's own when empty.
        std::shared_ptr<const platform::Spooler> spooler;
        /// The printer preferences print jobs use; the user's preference store when empty.
        std::shared_ptr<PrinterPreferences> printerPreferences;
        /// Time limits of print jobs (tests shorten them).
        PrintLimits printLimits;
        /// Start-up defers a big file's full integrity check until the window is up.
        DatabaseHelper::IntegrityCheck integrityCheck = DatabaseHelper::IntegrityCheck::Now;
        /// Where the waiter and kitchen page listens when switched on: every interface of the
        /// PC (the shop's network); tests keep it on 127.0.0.1.
        QHostAddress lanAddress = QHostAddress(QHostAddress::Any);
    };

    /// Opens the database and builds the services; throws what opening the database throws.
    explicit AppContext(Options options, QObject* parent = nullptr);
    ~AppContext() override;

    Database& database() const { return *m_db; }
    /// The embedded file's own connection (its backups and integrity check), or null on a server.
    SqliteDatabase* file() const { return m_file.get(); }
    /// Word from the other counters on the same server that orders changed (silent on the file).
    ChangeFeed& changes() const { return *m_changes; }
    AuthService& auth() const { return *m_auth; }
    ShopSettingsService& shopSettings() const { return *m_shopSettings; }
    MessageCenter& messages() const { return *m_messages; }
    /// Opens screens and dialogs on the window's stack.
    Navigator& navigator() const { return *m_navigator; }
    /// The screens' language (Lao or English), chosen per counter; printouts stay Lao.
    ScreenLanguage& language() const { return *m_language; }
    /// The printer preferences every print job uses; the printer settings card saves through them.
    PrinterPreferences& printerPreferences() const { return *m_printerPreferences; }
    /// Every print job: receipts, bills, tickets, the test receipt; takes the printer preferences
    /// of the moment for each job.
    const PrintService& printService() const { return *m_printService; }
    /// Sending, paying, billing and reprinting orders; one tap stores at most one order.
    CheckoutService& checkout() const { return *m_checkout; }
    /// The waiter and kitchen page on the shop's network; started only when the owner switched
    /// it on (off by default).
    LanService& lan() const { return *m_lan; }
    const QHostAddress& lanAddress() const { return m_lanAddress; }

    /// Signs out and says so in red when the sign-out could not be stored.
    Q_INVOKABLE void signOut();

    /// Makes `context` the engine's "App" singleton; call before the engine loads a screen.
    static void publish(QQmlEngine& engine, AppContext* context);
    /// The context published on the engine, or null.
    static AppContext* publishedOn(const QQmlEngine* engine);

private:
    AuthService* authObject() const { return m_auth; }
    ShopSettingsService* shopSettingsObject() const { return m_shopSettings; }
    MessageCenter* messagesObject() const { return m_messages; }
    Navigator* navigatorObject() const { return m_navigator; }
    ScreenLanguage* languageObject() const { return m_language; }

    std::shared_ptr<SqliteDatabase> m_file;
    std::shared_ptr<Database> m_db;
    std::shared_ptr<PrinterPreferences> m_printerPreferences;
    std::unique_ptr<PrintService> m_printService;
    std::unique_ptr<CheckoutService> m_checkout;
    ChangeFeed* m_changes = nullptr;
    // First: the texts of everything built after it are in the chosen language.
    ScreenLanguage* m_language = nullptr;
    AuthService* m_auth = nullptr;
    ShopSettingsService* m_shopSettings = nullptr;
    MessageCenter* m_messages = nullptr;
    Navigator* m_navigator = nullptr;
    LanService* m_lan = nullptr;
    QHostAddress m_lanAddress;
};

} // namespace zolvo
