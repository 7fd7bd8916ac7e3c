/*
 * Serves string-keyed maps to QML as a flat list, numbering roles by their position in m_roles.
 * setRows() compares ids position by position, then either resets the model or signals single
 * rows.
 */
#include "viewmodels/back_office_row_model.h"

namespace zolvo {

BackOfficeRowModel::BackOfficeRowModel(QStringList roles, QObject* parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

int BackOfficeRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BackOfficeRowModel::data(const QModelIndex& index, int role) const
{
    // With roles {id, name}, Qt::UserRole + 1 gives column 1, "name"; Qt::DisplayRole (0) gives a
    // negative column and so an empty value.
    const int column = role - Qt::UserRole;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        column < 0 || column >= m_roles.size())
        return {};
    return m_rows[index.row()].value(m_roles[column]);
}

QHash<int, QByteArray> BackOfficeRowModel::roleNames() const
{
    QHash<int, QByteArray> names;
    // "id" cannot name a delegate property in QML, so the id travels as "rowId" there.
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i,
                     m_roles[i] == QLatin1String("id") ? QByteArray("rowId") : m_roles[i].toUtf8());
    return names;
}

void BackOfficeRowModel::setRows(QList<QVariantMap> rows)
{
    const auto sameIds = [&] {
        if (rows.size() != m_rows.size())
            return false;
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows[i].value(QStringLiteral("id")) != m_rows[i].value(QStringLiteral("id")))
                return false;
        return true;
    };
    // New order counts as a change: ids 1, 2 replaced by 2, 1 reset the model, but countChanged
    // stays silent because the size is still 2.
    if (!sameIds()) {
        const bool countChanges = rows.size() != m_rows.size();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i] == m_rows[i])
            continue;
        m_rows[i] = std::move(rows[i]);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

QVariantMap BackOfficeRowModel::byId(const QVariant& id) const
{
    // Ids are compared as text, so "7" passed from QML finds an integer id 7; the first match
    // wins.
    for (const QVariantMap& row : m_rows)
        if (row.value(QStringLiteral("id")).toString() == id.toString())
            return row;
    return {};
}

} // namespace zolvo
