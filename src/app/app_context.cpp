#include "app_context.h"

#include "db/database_helper.h"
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
const char* const kSignOutNotStored =
    QT_TRANSLATE_NOOP("zolvo::AppContext", "ອອກຈາກລະບົບແລ້ວ ແຕ່ບັນທຶກບໍ່ໄດ້: ເປີດໂປຣແກຣມຄັ້ງໜ້າອາດຈະເຂົ້າສູ່ລະບົບອັດຕະໂນມັດ");
} // namespace

AppContext::AppContext(Options options, QObject* parent)
    : QObject(parent), m_db(DatabaseHelper::openAt(options.databasePath, options.integrityCheck)),
      m_printerPreferences(options.printerPreferences ? std::move(options.printerPreferences)
                                                      : PrinterPreferences::userStore()),
      m_printService(std::make_unique<PrintService>(options.spooler ? std::move(options.spooler)
                                                                    : platform::systemSpooler(),
                                                    m_printerPreferences, options.printLimits)),
      m_checkout(std::make_unique<CheckoutService>(*m_db, *m_printService)),
      m_language(new ScreenLanguage(this)), m_auth(new AuthService(*m_db, this)),
      m_shopSettings(new ShopSettingsService(*m_db, this)), m_messages(new MessageCenter(this)),
      m_navigator(new Navigator(this)), m_lan(new LanService(*m_db, *m_checkout, this)),
      m_lanAddress(options.lanAddress)
{
    connect(m_language, &ScreenLanguage::changed, m_messages, &MessageCenter::languageChanged);
    const LanSettings lan = LanSettings::load();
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
    if (!m_auth->logout())
        m_messages->showError(tr(kSignOutNotStored));
}

void AppContext::publish(QQmlEngine& engine, AppContext* context)
{
    QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(context)));
    if (context)
        context->language().attach(&engine);
}

AppContext* AppContext::publishedOn(const QQmlEngine* engine)
{
    return engine ? qobject_cast<AppContext*>(engine->property(kEngineProperty).value<QObject*>()) : nullptr;
}

} // namespace zolvo
