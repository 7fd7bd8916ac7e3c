#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

class Database;

/// One line on a kitchen ticket.
struct KitchenLine
{
    qint64 id = 0;
    QString name;
    qint64 quantity = 0;
    QString note;
};

/// What the kitchen still has to make for one order.
struct KitchenTicket
{
    qint64 orderId = 0;
    QString orderNumber;
    QString tableNumber; // empty for take-away
    QString createdAt;   // local wall-clock text
    QList<KitchenLine> lines;
    /// Changes whenever a line of the ticket changes (added, cancelled, its quantity or status), so
    /// a tap on a ticket that changed meanwhile is refused instead of marking unseen lines.
    QString version;
};

/// The kitchen display's tickets and the tap that marks one ready.
class KitchenBoard
{
public:
    /// How far back open kitchen lines are shown: older ones are left from earlier days.
    static constexpr int kHoursShown = 12;

    enum class MarkResult
    {
        Marked,
        Changed, // the ticket's version is not the one shown: nothing marked
        Gone,    // nothing of the order is open in the kitchen any more
    };

    explicit KitchenBoard(Database& db) : m_db(db) {}

    /// Orders with kitchen lines not yet ready (not cancelled, the order not cancelled), oldest first.
    QList<KitchenTicket> openTickets();
    /// Marks every open kitchen line of the order ready, when the ticket is still at `version`.
    MarkResult markReady(qint64 orderId, const QString& version);

    static QJsonArray toJson(const QList<KitchenTicket>& tickets);

private:
    QList<KitchenTicket> tickets(std::optional<qint64> orderId);

    Database& m_db;
};

} // namespace zolvo
