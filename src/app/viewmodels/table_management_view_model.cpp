/*
 * Lists the dining tables in a row model and stores what the table dialog enters through
 * TablesService. Failures take two paths: a refused save becomes formError, while a failed read or
 * delete goes to the message center. A successful save and every delete attempt end in load(), so
 * the list follows the database.
 */
#include "viewmodels/table_management_view_model.h"

#include "app_context.h"
#include "services/readable_errors.h"
#include "services/screen_texts.h"
#include "services/tables_service.h"
#include "utils/errors.h"
#include "viewmodels/screen_text.h"

namespace zolvo {

TableManagementViewModel::TableManagementViewModel(QObject* parent)
    : ViewModel(parent), m_tables({QStringLiteral("id"), QStringLiteral("number"), QStringLiteral("label"),
                                   QStringLiteral("isActive")})
{
    // Loading shows until the first load() ends, which contextReady() starts.
    setLoading(true);
}

void TableManagementViewModel::contextReady()
{
    load();
}

void TableManagementViewModel::load()
{
    setLoading(true);
    try {
        // The shown rows are replaced only once all tables are read; an error keeps the earlier
        // ones. A table without a label is listed with an empty text.
        QList<QVariantMap> rows;
        for (const DiningTable& table : TablesService(app().database()).fetchAll()) {
            rows << QVariantMap{{QStringLiteral("id"), int(table.id)},
                                {QStringLiteral("number"), table.number},
                                {QStringLiteral("label"), table.label.value_or(QString())},
                                {QStringLiteral("isActive"), table.isActive}};
        }
        m_tables.setRows(std::move(rows));
    } catch (const Error& e) {
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    setLoading(false);
}

void TableManagementViewModel::setFormError(const QString& text)
{
    if (m_formError == text)
        return;
    m_formError = text;
    Q_EMIT formErrorChanged();
}

// The number is required and stored trimmed, so " 5 " becomes "5". The active flag matters only
// for an existing table, as create() is not given it.
bool TableManagementViewModel::saveTable(int id, const QString& number, const QString& label, bool active)
{
    const QString trimmedNumber = number.trimmed();
    if (trimmedNumber.isEmpty()) {
        setFormError(translated<TableManagementViewModel>(kNumberNeeded));
        return false;
    }
    const QString trimmedLabel = label.trimmed();
    const std::optional<QString> givenLabel =
        trimmedLabel.isEmpty() ? std::nullopt : std::optional(trimmedLabel);
    try {
        TablesService tables(app().database());
        if (id < 0)
            tables.create(trimmedNumber, givenLabel);
        else
            tables.update(id, active, givenLabel, trimmedNumber);
    } catch (const Error& e) {
        setFormError(ScreenTexts::translated(ReadableErrors::forScreen(e)));
        return false;
    }
    // The refusal is cleared only after the store succeeded. A failure of the following load() is
    // reported separately and still returns true, because the table is already stored.
    setFormError({});
    load();
    return true;
}

void TableManagementViewModel::deleteTable(int id)
{
    try {
        TablesService(app().database()).remove(id);
    } catch (const Error& e) {
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    // Runs after a failed delete as well, so the list shows whether the table is still there.
    load();
}

} // namespace zolvo
