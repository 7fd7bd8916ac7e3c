#pragma once

#include "services/order_service.h"
#include "viewmodels/dashboard_order_model.h"
#include "viewmodels/dashboard_top_item_model.h"
#include "viewmodels/view_model.h"

#include <QDateTime>
#include <QQmlEngine>
#include <QTimer>
#include <optional>

namespace zolvo {

/// Today's figures on the owner's home: loads on opening, every 30 seconds while it lives (also
/// under the cashier shell) and on demand. A failed first load leaves an error text for the error
/// panel; a failed later load keeps the last figures without a word.
class DashboardViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The top bar's title: the stored shop name, "Zolvo Lite" while no shop is loaded.
    Q_PROPERTY(QString shopName READ shopName NOTIFY changed)
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(QString todaySalesText READ todaySalesText NOTIFY changed)
    Q_PROPERTY(QString todayOrdersText READ todayOrdersText NOTIFY changed)
    Q_PROPERTY(QString lastUpdatedText READ lastUpdatedText NOTIFY changed)
    Q_PROPERTY(bool hasTopItems READ hasTopItems NOTIFY changed)
    Q_PROPERTY(bool hasRecentOrders READ hasRecentOrders NOTIFY changed)
    Q_PROPERTY(zolvo::DashboardTopItemModel* topItems READ topItems CONSTANT)
    Q_PROPERTY(zolvo::DashboardOrderModel* recentOrders READ recentOrders CONSTANT)
    /// Milliseconds between reloads; 30 s unless a test makes it shorter.
    Q_PROPERTY(int refreshInterval READ refreshInterval WRITE setRefreshInterval NOTIFY changed)
    Q_PROPERTY(bool refreshActive READ refreshActive NOTIFY changed)

public:
    static constexpr int kRefreshIntervalMs = 30'000;

    explicit DashboardViewModel(QObject* parent = nullptr);

    QString shopName() const;
    bool hasData() const { return m_data.has_value(); }
    QString todaySalesText() const;
    QString todayOrdersText() const;
    QString lastUpdatedText() const;
    bool hasTopItems() const { return m_data && !m_data->topItems.isEmpty(); }
    bool hasRecentOrders() const { return m_data && !m_data->recentOrders.isEmpty(); }
    DashboardTopItemModel* topItems() { return &m_topItems; }
    DashboardOrderModel* recentOrders() { return &m_recentOrders; }
    int refreshInterval() const { return m_timer.interval(); }
    void setRefreshInterval(int ms);
    bool refreshActive() const { return m_timer.isActive(); }

    /// Reads the figures afresh. The read is one short query batch on the shared connection, so
    /// it finishes before the next one can start: the last load to run is the one shown.
    Q_INVOKABLE void load();

signals:
    void changed();

protected:
    void contextReady() override;

private:
    /// Which shop values a start replaced with defaults; empty when all were read.
    QString shopSettingsNote() const;
    std::optional<DashboardData> m_data;
    QDateTime m_lastUpdated;
    QTimer m_timer;
    DashboardTopItemModel m_topItems;
    DashboardOrderModel m_recentOrders;
};

} // namespace zolvo
