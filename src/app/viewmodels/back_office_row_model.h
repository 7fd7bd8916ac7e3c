#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>

namespace zolvo {

/// The list a back-office page shows: one row per record, each a map whose keys are the roles.
/// A reload with the same ids in the same order only signals the changed rows, so a list keeps
/// its scroll position and its delegates when a switch is flipped.
class BackOfficeRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by a view-model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    /// The roles, in order; "id" must be one of them.
    explicit BackOfficeRowModel(QStringList roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int count() const { return int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap>& rows() const { return m_rows; }
    /// The row with this id, or an empty map.
    Q_INVOKABLE QVariantMap byId(const QVariant& id) const;
    Q_INVOKABLE QVariantMap at(int row) const
    {
        return row >= 0 && row < m_rows.size() ? m_rows[row] : QVariantMap();
    }

Q_SIGNALS:
    void countChanged();

private:
    QStringList m_roles;
    QList<QVariantMap> m_rows;
};

} // namespace zolvo
