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
    Q_PROPERTY(QString formError READ formError NOTIFY formErrorChanged)

public:
    static inline const QString kNumberNeeded = QStringLiteral(QT_TR_NOOP("ກະລຸນາໃສ່ເລກໂຕະ"));

    explicit TableManagementViewModel(QObject* parent = nullptr);

    BackOfficeRowModel* tables() { return &m_tables; }
    /// Why the table dialog's last save was refused, for the dialog itself; empty otherwise.
    QString formError() const { return m_formError; }

    Q_INVOKABLE void load();
    /// Stores the table dialog's fields (id below 0: a new table); an empty label keeps the
    /// stored one. True when stored; otherwise formError says why (a refused switch-off
    /// included) and the dialog stays open with what was typed.
    Q_INVOKABLE bool saveTable(int id, const QString& number, const QString& label, bool active);
    /// The dialog opened afresh or its input changed: the old refusal no longer applies.
    Q_INVOKABLE void clearFormError() { setFormError({}); }
    Q_INVOKABLE void deleteTable(int id);

Q_SIGNALS:
    void formErrorChanged();

protected:
    void contextReady() override;

private:
    void setFormError(const QString& text);

    BackOfficeRowModel m_tables;
    QString m_formError;
};

} // namespace zolvo
