#pragma once

#include "viewmodels/back_office_row_model.h"
#include "viewmodels/view_model.h"

#include <QQmlEngine>

namespace zolvo {

/// The tables page: every dining table, in use or not, and the changes made from its dialog.
class TableManagementViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zolvo::BackOfficeRowModel* tables READ tables CONSTANT)

public:
    static inline const QString kNumberNeeded = QStringLiteral("ກະລຸນາໃສ່ເລກໂຕະ");

    explicit TableManagementViewModel(QObject* parent = nullptr);

    BackOfficeRowModel* tables() { return &m_tables; }

    Q_INVOKABLE void load();
    /// Stores the table dialog's fields (id below 0: a new table); an empty label keeps the
    /// stored one. Failures, a refused switch-off included, are shown in red.
    Q_INVOKABLE void saveTable(int id, const QString& number, const QString& label, bool active);
    Q_INVOKABLE void deleteTable(int id);

Q_SIGNALS:

protected:
    void contextReady() override;

private:
    BackOfficeRowModel m_tables;
};

} // namespace zolvo
