#pragma once

#include "viewmodels/table_overview_card_model.h"
#include "viewmodels/view_model.h"

#include <QQmlEngine>
#include <QString>
#include <QTimer>

namespace zolvo {

/// The cashier's home: one card per active table, read on opening and every 10 seconds while the
/// screen exists (also under dialogs and the order-taking screen), and on every reload request.
/// `loading` stays set until the first read has ended (later reads keep the cards on screen
/// meanwhile); `errorText` is the last read's failure, shown instead of the cards.
class TableOverviewViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zolvo::TableOverviewCardModel* cards READ cards CONSTANT)
    Q_PROPERTY(QString shopTitle READ shopTitle NOTIFY shopTitleChanged)
    Q_PROPERTY(int refreshIntervalMs READ refreshIntervalMs WRITE setRefreshIntervalMs NOTIFY
                   refreshIntervalMsChanged)

public:
    static constexpr int kRefreshMs = 10000;

    explicit TableOverviewViewModel(QObject* parent = nullptr);

    TableOverviewCardModel* cards() { return &m_cards; }
    /// The shop's name, or "Zolvo Lite" before the shop has one.
    QString shopTitle() const;
    int refreshIntervalMs() const { return m_timer.interval(); }
    void setRefreshIntervalMs(int ms);

    /// Reads the tables and their pending orders and replaces the cards, or shows the failure.
    Q_INVOKABLE void load();

Q_SIGNALS:
    void shopTitleChanged();
    void refreshIntervalMsChanged();

protected:
    void contextReady() override;

private:
    TableOverviewCardModel m_cards;
    QTimer m_timer;
};

} // namespace zolvo
