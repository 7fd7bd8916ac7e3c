#pragma once

#include "models/order.h"

#include <QAbstractListModel>
#include <QQmlEngine>

namespace zolvo {

/// The lines of the order the table order dialog shows.
class TableOrderDialogLineModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the dialog's view-model owns its lines")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        LineIdRole = Qt::UserRole + 1,
        TitleRole,      // the Lao name as sold
        SubtitleRole,   // quantity × price
        AmountTextRole, // price × quantity as money text
    };

    explicit TableOrderDialogLineModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_lines.size()); }
    void setLines(const QList<OrderItem>& lines);

Q_SIGNALS:
    void countChanged();

private:
    QList<OrderItem> m_lines;
};

} // namespace zolvo
