#include "viewmodels/table_overview_view_model.h"

#include "app_context.h"
#include "db/change_feed.h"
#include "lan_service.h"
#include "services/readable_errors.h"
#include "services/screen_texts.h"
#include "services/shop_settings_service.h"
#include "utils/errors.h"

#include <QDebug>

namespace zolvo {

TableOverviewViewModel::TableOverviewViewModel(QObject* parent) : ViewModel(parent)
{
    setLoading(true);
    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &TableOverviewViewModel::load);
}

void TableOverviewViewModel::contextReady()
{
    connect(&app().shopSettings(), &ShopSettingsService::changed, this,
            &TableOverviewViewModel::shopTitleChanged);
    Q_EMIT shopTitleChanged();
    // A waiter's send from a phone shows on the cards at once, not at the next refresh.
    connect(&app().lan(), &LanService::ordersChanged, this, &TableOverviewViewModel::load);
    // So does another counter's on the shop's server.
    connect(&app().changes(), &ChangeFeed::ordersChanged, this, &TableOverviewViewModel::load);
    load();
    m_timer.start();
}

QString TableOverviewViewModel::shopTitle() const
{
    if (!context())
        return QStringLiteral("Zolvo Lite");
    const std::optional<ShopSettings>& shop = context()->shopSettings().settings();
    return shop ? shop->shopName : QStringLiteral("Zolvo Lite");
}

void TableOverviewViewModel::setRefreshIntervalMs(int ms)
{
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    Q_EMIT refreshIntervalMsChanged();
}

void TableOverviewViewModel::load()
{
    if (!context())
        return;
    // The reads are synchronous, so a refresh never overlaps another: the one that ends last,
    // which is the one started last, sets the cards.
    try {
        const QList<TableInfo> cards = TableOverview::load(app().database());
        m_cards.setCards(cards);
        setLoading(false);
        setErrorText({});
    } catch (const std::exception& e) {
        qWarning().noquote() << "[Tables] load failed:" << exceptionMessage(e);
        setLoading(false);
        setErrorText(ScreenTexts::translated(ReadableErrors::ownTextOrLostLink(e)));
    }
}

} // namespace zolvo
