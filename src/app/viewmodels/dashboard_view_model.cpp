#include "viewmodels/dashboard_view_model.h"

#include "app_context.h"
#include "db/change_feed.h"
#include "services/shop_settings_service.h"
#include "utils/errors.h"
#include "utils/time_util.h"
#include "viewmodels/screen_format.h"

namespace zolvo {

DashboardViewModel::DashboardViewModel(QObject* parent)
    : ViewModel(parent), m_lastUpdated(localNow()), m_topItems(this), m_recentOrders(this)
{
    m_timer.setInterval(kRefreshIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &DashboardViewModel::load);
    setLoading(true);
}

QString DashboardViewModel::todaySalesText() const
{
    return ScreenFormat::currency(m_data ? m_data->todaySales : 0);
}

QString DashboardViewModel::todayOrdersText() const
{
    return QString::number(m_data ? m_data->todayOrders : 0) + tr(" ລາຍການ");
}

QString DashboardViewModel::lastUpdatedText() const
{
    return tr("ອັບເດດລ່າສຸດ: ") + ScreenFormat::time(m_lastUpdated);
}

void DashboardViewModel::setRefreshInterval(int ms)
{
    if (ms == m_timer.interval() || ms <= 0)
        return;
    m_timer.setInterval(ms); // a running timer restarts with the new interval
    emit changed();
}

QString DashboardViewModel::shopName() const
{
    if (!hasContext() || !app().shopSettings().settings())
        return QStringLiteral("Zolvo Lite");
    return app().shopSettings().settings()->shopName; // an empty stored name stays empty
}

QString DashboardViewModel::shopSettingsNote() const
{
    // The owner's first page after sign-in: where a start that stood in defaults for bad shop
    // values says so until the settings are saved again.
    const std::optional<ShopSettings>& settings = app().shopSettings().settings();
    if (!settings || settings->badValues.isEmpty())
        return {};
    return tr("⚠ ຄ່າຕັ້ງຮ້ານບາງຢ່າງເສຍ (%1): ໃຊ້ຄ່າເລີ່ມຕົ້ນແທນ. ກະລຸນາກວດ ແລະ ບັນທຶກຄ່າຕັ້ງອີກຄັ້ງ")
        .arg(settings->badValues.join(QStringLiteral(", ")));
}

void DashboardViewModel::contextReady()
{
    connect(&app().shopSettings(), &ShopSettingsService::changed, this, &DashboardViewModel::load);
    // Another counter's sale on the shop's server shows at once, not at the next refresh.
    connect(&app().changes(), &ChangeFeed::ordersChanged, this, &DashboardViewModel::load);
    load();
    m_timer.start();
    emit changed();
}

void DashboardViewModel::load()
{
    if (!hasContext())
        return;
    try {
        DashboardData data = OrderService(app().database()).fetchDashboard();
        m_topItems.setItems(data.topItems);
        m_recentOrders.setOrders(data.recentOrders);
        QStringList notes{leftOutNote(data.leftOut), shopSettingsNote()};
        notes.removeAll(QString());
        setLeftOutText(notes.join(u'\n'));
        m_data = std::move(data);
        m_lastUpdated = localNow();
        setErrorText({});
    } catch (...) {
        // The figures on screen stay; the error panel shows this only while there are none.
        setErrorText(displayErrorText(describeError(std::current_exception()).message));
    }
    setLoading(false);
    emit changed();
}

} // namespace zolvo
