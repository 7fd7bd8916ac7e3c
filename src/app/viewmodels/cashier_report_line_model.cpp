/*
 * Presents one order's lines as rows with a title, a quantity and price text, an amount and a
 * cancelled flag. The lines arrive together through setLines, and data builds the texts on
 * request.
 */
#include "viewmodels/cashier_report_line_model.h"

#include "viewmodels/screen_format.h"

namespace zolvo {

CashierReportLineModel::CashierReportLineModel(QObject* parent) : QAbstractListModel(parent) {}

int CashierReportLineModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CashierReportLineModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OrderItem& line = m_lines.at(index.row());
    switch (role) {
    case TitleRole:
    case Qt::DisplayRole:
        // fromRow already falls back to the plain name when the Lao one is missing.
        return line.nameLaoSnapshot;
    case SubtitleRole:
        // Gives the quantity, the sign and the unit price; the flag tells the formatter that the
        // line holds unreadable values.
        return QString::number(line.quantity) + QStringLiteral(" × ") +
               ScreenFormat::storedCurrency(line.priceSnapshot, !line.badValues.isEmpty());
    case AmountTextRole:
        // The row amount is worked out here: 3 at 15000 gives 45000. A cancelled line keeps its
        // amount, so the view needs CancelledRole to tell it apart.
        return ScreenFormat::storedCurrency(static_cast<double>(line.quantity) * line.priceSnapshot,
                                            !line.badValues.isEmpty());
    case CancelledRole:
        return line.isCancelled;
    default:
        return {};
    }
}

QHash<int, QByteArray> CashierReportLineModel::roleNames() const
{
    return {{TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {AmountTextRole, "amountText"},
            {CancelledRole, "cancelled"}};
}

void CashierReportLineModel::setLines(QList<OrderItem> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

} // namespace zolvo
