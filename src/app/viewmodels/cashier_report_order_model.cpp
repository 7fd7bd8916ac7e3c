/*
 * Turns report rows into the texts of the order list. setRows swaps the whole list inside a model
 * reset, and data then formats a row each time a view asks for one of its roles.
 */
#include "viewmodels/cashier_report_order_model.h"

#include "services/screen_texts.h"
#include "viewmodels/screen_format.h"

namespace zolvo {

CashierReportOrderModel::CashierReportOrderModel(QObject* parent) : QAbstractListModel(parent) {}

int CashierReportOrderModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CashierReportOrderModel::data(const QModelIndex& index, int role) const
{
    // Also turns away a row past the end or an index from another model, so at() below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ReportRow& row = m_rows.at(index.row());
    switch (role) {
    case OrderIdRole:
        return row.id;
    case OrderNumberRole:
        return row.orderNumber;
    case TitleRole:
    case Qt::DisplayRole:
        // Order number 0042 shows as #0042; OrderNumberRole gives it without the sign.
        return QStringLiteral("#") + row.orderNumber;
    case SubtitleRole:
        return ScreenTexts::translated(SalesReport::subtitle(row));
    case TotalTextRole:
        // The flag lets the formatter treat a total that could not be read differently from a real
        // amount.
        return ScreenFormat::storedCurrency(row.total, row.totalBad());
    default:
        return {};
    }
}

QHash<int, QByteArray> CashierReportOrderModel::roleNames() const
{
    return {{OrderIdRole, "orderId"},
            {OrderNumberRole, "orderNumber"},
            {TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {TotalTextRole, "totalText"}};
}

void CashierReportOrderModel::setRows(QList<ReportRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

} // namespace zolvo
