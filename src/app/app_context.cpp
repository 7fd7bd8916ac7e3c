/*
 * Builds the object graph the screens share and hands it to the QML engine. The constructor picks
 * one database connection, file or server, and passes that same connection to the checkout, the
 * change feed, sign-in, the shop settings and the page server. It then wires link and language
 * changes to the message bar and may start the page server. Start-up publishes the finished
 * context on the engine, where publishedOn finds it again.
 */
#include "app_context.h"

#include "db/change_feed.h"
#include "db/database_helper.h"
#include "db/pg_database.h"
#include "lan_service.h"
#include "lan_settings.h"
#include "platform/spooler.h"
#include "services/auth_service.h"
#include "services/shop_settings_service.h"
#include "viewmodels/message_center.h"

#include <QDebug>
#include <QQmlEngine>

namespace zolvo {

namespace {
constexpr const char* kEngineProperty = "zolvoAppContext";
// The macro only marks these texts for extraction; tr() translates them when shown, so they follow
// the language of that moment.
const char* const kSignOutNotStored =
    QT_TRANSLATE_NOOP("zolvo::AppContext", "ອອກຈາກລະບົບແລ້ວ ແຕ່ບັນທຶກບໍ່ໄດ້: ເປີດໂປຣແກຣມຄັ້ງໜ້າອາດຈະເຂົ້າສູ່ລະບົບອັດຕະໂນມັດ");
const char* const kServerLost = QT_TRANSLATE_NOOP(
    "zolvo::AppContext", "ຂາດການເຊື່ອມຕໍ່ກັບເຊີບເວີຖານຂໍ້ມູນ: ກຳລັງລອງເຊື່ອມຕໍ່ໃໝ່, ການຂາຍທີ່ບໍ່ສຳເລັດໃຫ້ກົດລອງໃໝ່");
const char* const kServerBack = QT_TRANSLATE_NOOP("zolvo::AppContext", "ເຊື່ອມຕໍ່ກັບເຊີບເວີຖານຂໍ້ມູນໄດ້ແລ້ວ");
} // namespace

// An empty serverAddress opens the file, and m_file and m_db then share one object; otherwise
// m_file stays null and only m_db is set. Members initialise in the header's declaration order,
// which must keep the preferences before the print service, and both m_db and the print service
// before the checkout that holds references to them.
AppContext::AppContext(Options options, QObject* parent)
    : QObject(parent), m_file(options.serverAddress.isEmpty()
                                  ? DatabaseHelper::openAt(options.databasePath, options.integrityCheck)
                                  : nullptr),
      m_db(m_file ? std::shared_ptr<Database>(m_file)
                  : std::shared_ptr<Database>(
                        DatabaseHelper::openServer(options.serverAddress, options.serverPassword))),
      m_printerPreferences(options.printerPreferences ? std::move(options.printerPreferences)
                                                      : PrinterPreferences::userStore()),
      m_printService(std::make_unique<PrintService>(options.spooler ? std::move(options.spooler)
                                                                    : platform::systemSpooler(),
                                                    m_printerPreferences, options.printLimits)),
      m_checkout(std::make_unique<CheckoutService>(*m_db, *m_printService)),
      m_changes(new ChangeFeed(*m_db, this)), m_language(new ScreenLanguage(this)),
      m_auth(new AuthService(*m_db, this)), m_shopSettings(new ShopSettingsService(*m_db, this)),
      m_messages(new MessageCenter(this)), m_navigator(new Navigator(this)),
      m_lan(new LanService(*m_db, *m_checkout, this)), m_lanAddress(options.lanAddress)
{
    // A counter on the shop's server hears when the link to it breaks; every sale still waits for
    // the server's answer, so nothing is taken as stored that was not.
    connect(m_changes, &ChangeFeed::connectionChanged, m_messages, [messages = m_messages](bool up) {
        if (up)
            messages->showSuccess(tr(kServerBack));
        else
            messages->showError(tr(kServerLost));
    });
    connect(m_language, &ScreenLanguage::changed, m_messages, &MessageCenter::languageChanged);
    const LanSettings lan = LanSettings::load();
    // A start() result of 0 means the page is not listening. That is only logged, so a taken port
    // does not stop the counter from starting.
    if (lan.enabled && m_lan->start(m_lanAddress, static_cast<quint16>(lan.port)) == 0)
        qWarning().noquote() << "[Lan] port" << lan.port
                             << "is taken; the waiter and kitchen page is not served";
}

// The services are children and go first; the connection closes when the last holder lets go.
AppContext::~AppContext()
{
    // The page's server goes before the checkout it sends through.
    delete m_lan;
}

void AppContext::signOut()
{
    // A false result still leaves the user signed out for now; the message warns that the next
    // start may sign in by itself.
    if (!m_auth->logout())
        m_messages->showError(tr(kSignOutNotStored));
}

void AppContext::publish(QQmlEngine& engine, AppContext* context)
{
    // Keeps the QML engine's garbage collector from deleting the context, which belongs to C++.
    QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    // Stored as a plain QObject pointer, the type publishedOn reads back. The engine does not
    // track its lifetime, so the context must outlive its use there; publishing null clears it.
    engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(context)));
    if (context)
        context->language().attach(&engine);
}

AppContext* AppContext::publishedOn(const QQmlEngine* engine)
{
    // A null engine, an unset property or an object of another class all give null.
    return engine ? qobject_cast<AppContext*>(engine->property(kEngineProperty).value<QObject*>()) : nullptr;
}

} // namespace zolvo
