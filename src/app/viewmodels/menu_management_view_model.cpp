/*
 * Turns stored categories and items into rows of ready-made text for the menu page, and passes the
 * owner's edits on to MenuService. load() is the centre: it runs when the context arrives, after a
 * language change and after each write, whether or not that write succeeded. Edits therefore never
 * touch the row models directly; what the page shows comes from the database again. Errors from
 * the service end up in the message bar instead of reaching the caller.
 */
#include "viewmodels/menu_management_view_model.h"

#include "app_context.h"
#include "models/codes.h"
#include "services/menu_service.h"
#include "services/readable_errors.h"
#include "utils/errors.h"
#include "viewmodels/screen_format.h"
#include "viewmodels/screen_text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

namespace zolvo {

namespace {
QVariantMap categoryRow(const MenuCategory& category)
{
    return {{QStringLiteral("id"), category.id},
            {QStringLiteral("name"), category.name},
            {QStringLiteral("nameLao"), category.nameLao}};
}

// Builds one item's row with its texts already put together, so a language change needs new rows.
// categoryNames maps category id to Lao name; an id that is not in it shows as a dash.
QVariantMap itemRow(const MenuItem& item, const QHash<QString, QString>& categoryNames)
{
    const QString path = item.imagePath.value_or(QString());
    const QString category = categoryNames.value(item.categoryId, QStringLiteral("—"));
    const QString station = item.station == station::kCounter
                                ? QCoreApplication::translate("zolvo::MenuManagementViewModel", "ໜ້າຮ້ານ")
                                : QCoreApplication::translate("zolvo::MenuManagementViewModel", "ຄົວ");
    // A price the file holds but no one could have typed is marked, so the owner sees which item
    // to fix (or delete) instead of a made-up amount.
    const bool priceBad = item.badValues.contains(QStringLiteral("price"));
    // Only the shown price is rounded to a whole amount: 12500.5 is formatted as 12501, while the
    // row's "price" key keeps 12500.5.
    const QString price = priceBad ? translated<MenuManagementViewModel>(MenuManagementViewModel::kBadPrice)
                                   : ScreenFormat::currency(double(qRound64(item.price)));
    // The subtitle fills its three places with a single arg() call, so a category name that itself
    // contains "%2" is not taken for a placeholder.
    return {{QStringLiteral("id"), item.id},
            {QStringLiteral("name"), item.name},
            {QStringLiteral("nameLao"), item.nameLao},
            {QStringLiteral("price"), item.price},
            {QStringLiteral("priceBad"), priceBad},
            {QStringLiteral("categoryId"), item.categoryId},
            {QStringLiteral("imagePath"), path},
            // An empty source shows the placeholder; so does a file that cannot be loaded.
            {QStringLiteral("imageUrl"), path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString()},
            {QStringLiteral("isAvailable"), item.isAvailable},
            {QStringLiteral("station"), item.station},
            {QStringLiteral("subtitle"), QStringLiteral("%1 · %2 · %3").arg(category, price, station)}};
}
} // namespace

// The key lists here repeat the keys that categoryRow() and itemRow() fill in. A key added to a
// row belongs in its list too.
MenuManagementViewModel::MenuManagementViewModel(QObject* parent)
    : ViewModel(parent),
      m_categories({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("nameLao")}),
      m_items({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("nameLao"),
               QStringLiteral("price"), QStringLiteral("priceBad"), QStringLiteral("categoryId"),
               QStringLiteral("imagePath"), QStringLiteral("imageUrl"), QStringLiteral("isAvailable"),
               QStringLiteral("station"), QStringLiteral("subtitle")})
{
    // The page counts as loading from the start, so the time before the context arrives does not
    // pass for an empty menu. load() ends this state, after a failed read as well.
    setLoading(true);
}

void MenuManagementViewModel::contextReady()
{
    load();
}

void MenuManagementViewModel::retranslate()
{
    ViewModel::retranslate();
    load();
}

QVariantList MenuManagementViewModel::categoryChoices() const
{
    // Built from the loaded rows, not from the database, so the choices keep the order of the
    // category list and change only with a load.
    QVariantList choices;
    for (const QVariantMap& row : m_categories.rows())
        choices << QVariantMap{{QStringLiteral("id"), row.value(QStringLiteral("id"))},
                               {QStringLiteral("nameLao"), row.value(QStringLiteral("nameLao"))}};
    return choices;
}

void MenuManagementViewModel::load()
{
    // retranslate() may call this before there is a context; the loading state then stays as it
    // was.
    if (!hasContext())
        return;
    setLoading(true);
    try {
        MenuService menu(app().database());
        const QList<MenuCategory> categories = menu.fetchCategories();
        const QList<MenuItem> items = menu.fetchItems();
        QHash<QString, QString> names;
        QList<QVariantMap> categoryRows;
        // The names must be gathered before the item rows are built, because itemRow() looks up
        // each item's category in them.
        for (const MenuCategory& category : categories) {
            names.insert(category.id, category.nameLao);
            categoryRows << categoryRow(category);
        }
        QList<QVariantMap> itemRows;
        for (const MenuItem& item : items)
            itemRows << itemRow(item, names);
        // Both lists are replaced only after both reads and all row building have succeeded. An
        // error thrown earlier skips these lines, so new categories never stand beside old items.
        m_categories.setRows(std::move(categoryRows));
        m_items.setRows(std::move(itemRows));
        // Comes after setRows(), since whoever reads categoryChoices on this signal gets it from
        // m_categories.
        Q_EMIT categoriesLoaded();
    } catch (const Error& e) {
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    setLoading(false);
}

void MenuManagementViewModel::saveCategory(const QString& id, const QString& laoName,
                                           const QString& otherName)
{
    try {
        MenuService menu(app().database());
        if (id.isEmpty()) {
            // A second name of only spaces counts as empty: " Drinks " gives "Drinks", while "  "
            // gives the trimmed Lao name.
            const QString name = otherName.trimmed().isEmpty() ? laoName.trimmed() : otherName.trimmed();
            menu.createCategory(name, laoName, QDateTime::currentSecsSinceEpoch());
        } else {
            // The service takes the other name before the Lao one, the reverse of this method's
            // own parameters. An update has no fallback to the Lao name.
            menu.updateCategory(id, otherName, laoName);
        }
    } catch (const Error& e) {
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    // Outside the try block because load() reports its own errors. If it fails too, its message
    // replaces the one shown above.
    load();
}

void MenuManagementViewModel::deleteCategory(const QString& id)
{
    try {
        MenuService(app().database()).deleteCategory(id);
    } catch (const Error&) {
        // The usual cause is the items still in it; the owner is told what to do about that.
        app().messages().showError(translated<MenuManagementViewModel>(kCategoryInUse));
    }
    load();
}

void MenuManagementViewModel::deleteItem(const QString& id)
{
    try {
        MenuService(app().database()).deleteItem(id);
    } catch (const Error& e) {
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    load();
}

void MenuManagementViewModel::setAvailability(const QString& id, bool available)
{
    try {
        MenuService(app().database()).toggleAvailability(id, available);
    } catch (const Error& e) {
        app().messages().showError(ReadableErrors::forScreen(e));
    }
    // Reloading also puts a switch whose write failed back to the stored state.
    load();
}

bool MenuManagementViewModel::canAddItem()
{
    // Asks the loaded rows and not the database, so the answer is as fresh as the last load.
    if (m_categories.rowCount() > 0)
        return true;
    app().messages().showInfo(translated<MenuManagementViewModel>(kNoCategoryYet));
    return false;
}

} // namespace zolvo
