/*
 * Holds the menu item dialog's fields, tells whether they were changed and stores them through
 * MenuService. startNew() or startEdit() comes first: each fills the fields through the setters,
 * takes a snapshot as the reference for dirty() and emits formReset. After that every field setter
 * compares the form with that snapshot again. One refusal is kept at a time, with the field it
 * concerns, and editing that field removes it. An empty m_itemId makes save() create an item
 * instead of updating one.
 */
#include "viewmodels/menu_management_item_form_view_model.h"

#include "app_context.h"
#include "models/codes.h"
#include "services/menu_service.h"
#include "services/picture_check.h"
#include "services/readable_errors.h"
#include "services/screen_texts.h"
#include "utils/errors.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/screen_text.h"

#include <QLoggingCategory>
#include <cmath>

namespace zolvo {

Q_LOGGING_CATEGORY(lcItemForm, "zolvo.itemform")

MenuManagementItemFormViewModel::MenuManagementItemFormViewModel(QObject* parent) : ViewModel(parent) {}

// Drops the refusal only if it is about this field, so a message about another one stays until
// that one is edited. The other text setters follow the same pattern.
void MenuManagementItemFormViewModel::setNameLao(const QString& value)
{
    if (m_nameLao == value)
        return;
    if (m_errorField == QStringLiteral("nameLao"))
        setFormError({}, {});
    m_nameLao = value;
    Q_EMIT nameLaoChanged();
    updateDirty();
}

void MenuManagementItemFormViewModel::setName(const QString& value)
{
    if (m_name == value)
        return;
    if (m_errorField == QStringLiteral("name"))
        setFormError({}, {});
    m_name = value;
    Q_EMIT nameChanged();
    updateDirty();
}

void MenuManagementItemFormViewModel::setPriceText(const QString& value)
{
    if (m_priceText == value)
        return;
    if (m_errorField == QStringLiteral("priceText"))
        setFormError({}, {});
    m_priceText = value;
    Q_EMIT priceTextChanged();
    updateDirty();
}

void MenuManagementItemFormViewModel::setCategoryId(const QString& value)
{
    if (m_categoryId == value)
        return;
    // A new item's station follows its category until the owner picks one. applyStation() is used
    // because setStation() would record this default as the owner's pick.
    if (isNew() && !m_stationPicked)
        applyStation(defaultStationFor(value));
    if (m_errorField == QStringLiteral("categoryId"))
        setFormError({}, {});
    m_categoryId = value;
    Q_EMIT categoryIdChanged();
    updateDirty();
}

void MenuManagementItemFormViewModel::setStation(const QString& value)
{
    // Set even when the chosen station is the one already shown, so confirming the default also
    // pins it against later category changes.
    m_stationPicked = true;
    applyStation(value);
}

// Sets the station without marking it as picked; defaults and loaded items come through here.
void MenuManagementItemFormViewModel::applyStation(const QString& value)
{
    const QString chosen = value.isEmpty() ? station::kKitchen : value;
    if (m_station == chosen)
        return;
    m_station = chosen;
    Q_EMIT stationChanged();
    updateDirty();
}

QStringList MenuManagementItemFormViewModel::snapshot() const
{
    // Compares the raw text, so "12,000" and "12000" count as different although both read as the
    // same price.
    return {m_nameLao, m_name, m_priceText, m_categoryId, m_station, m_imagePath};
}

void MenuManagementItemFormViewModel::updateDirty()
{
    // Typing the original text back makes the form clean again, since the comparison is with the
    // opening state and not a record of edits.
    const bool dirty = snapshot() != m_opened;
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    Q_EMIT dirtyChanged();
}

bool MenuManagementItemFormViewModel::looksLikeDrinks(const QString& categoryName)
{
    // Whole words would be safer, but Lao is written without spaces; these parts are specific
    // enough ("ດື່ມ" is to drink, "ນ້ຳ" water and juices).
    // i18n: lao-only (matched, not shown)
    static const QStringList words = {
        QStringLiteral("ດື່ມ"),    QStringLiteral("ນ້ຳ"),     QStringLiteral("ກາເຟ"),  QStringLiteral("ເບຍ"),
        QStringLiteral("drink"), QStringLiteral("coffee"), QStringLiteral("juice"), QStringLiteral("beer"),
        QStringLiteral("饮"),    QStringLiteral("咖啡")};
    // Finds a part anywhere in the name, ignoring case: "Cold Drinks" contains "drink" and
    // matches.
    for (const QString& word : words)
        if (categoryName.contains(word, Qt::CaseInsensitive))
            return true;
    return false;
}

// Tries the newest item of the category first, then the category's name, then the kitchen. With
// item 4 at the kitchen and item 9 at the counter the answer is the counter, in whatever order the
// items arrive.
QString MenuManagementItemFormViewModel::defaultStationFor(const QString& categoryId) const
{
    if (categoryId.isEmpty() || !hasContext())
        return station::kKitchen;
    try {
        MenuService menu(app().database());
        // The item added last to the category carries the owner's latest choice for it.
        qint64 newest = -1;
        QString latest;
        for (const MenuItem& item : menu.fetchItems()) {
            if (item.categoryId != categoryId || item.id.toLongLong() < newest)
                continue;
            newest = item.id.toLongLong();
            latest = item.station;
        }
        // Empty when the category has no item yet, or its newest one has no station; the name
        // decides then.
        if (!latest.isEmpty())
            return latest;
        for (const MenuCategory& category : menu.fetchCategories())
            if (category.id == categoryId)
                return looksLikeDrinks(category.nameLao + u' ' + category.name) ? station::kCounter
                                                                                : station::kKitchen;
    } catch (const Error& e) {
        // Only a default: the owner still sees and can change the station.
        qCWarning(lcItemForm).noquote() << "[ItemForm] " + e.message();
    }
    // Reached when the category is not in the list or reading failed.
    return station::kKitchen;
}

void MenuManagementItemFormViewModel::setImagePath(const QString& value)
{
    if (m_imagePath == value)
        return;
    m_imagePath = value;
    Q_EMIT imagePathChanged();
    updateDirty();
}

void MenuManagementItemFormViewModel::setFormError(const QString& field, const QString& text)
{
    if (m_formError == text && m_errorField == field)
        return;
    m_formError = text;
    // Without a text there is no refusal, so the field name is dropped as well and no field stays
    // marked.
    m_errorField = text.isEmpty() ? QString() : field;
    Q_EMIT formErrorChanged();
}

void MenuManagementItemFormViewModel::setSaving(bool value)
{
    if (m_saving == value)
        return;
    m_saving = value;
    Q_EMIT savingChanged();
}

void MenuManagementItemFormViewModel::startNew(const QVariantList& categories)
{
    // Cleared before the setters run, because setCategoryId() asks isNew().
    m_itemId.clear();
    setNameLao({});
    setName({});
    setPriceText({});
    setCategoryId(categories.isEmpty() ? QString()
                                       : categories.first().toMap().value(QStringLiteral("id")).toString());
    // The previous item's pick may have kept setCategoryId() from moving the station, and an
    // unchanged category returns early there. The flag is therefore reset and the default applied
    // explicitly.
    m_stationPicked = false;
    applyStation(defaultStationFor(m_categoryId));
    setImagePath({});
    setSaving(false);
    setFormError({}, {});
    // Taken after the defaults are filled in, so an untouched new form is not dirty and closing it
    // loses nothing.
    m_opened = snapshot();
    updateDirty();
    Q_EMIT formReset();
}

// The id is set first, so setCategoryId() sees an existing item and leaves its station alone.
// Rounding the price to an integer also keeps the text plain: QString::number(1200000.0) would
// give "1.2e+06".
void MenuManagementItemFormViewModel::startEdit(const QVariantMap& item)
{
    m_itemId = item.value(QStringLiteral("id")).toString();
    setNameLao(item.value(QStringLiteral("nameLao")).toString());
    setName(item.value(QStringLiteral("name")).toString());
    // A price that could not be read is not offered as 0: the field stays empty for a new one.
    setPriceText(item.value(QStringLiteral("priceBad")).toBool()
                     ? QString()
                     : QString::number(qRound64(item.value(QStringLiteral("price")).toDouble())));
    setCategoryId(item.value(QStringLiteral("categoryId")).toString());
    applyStation(item.value(QStringLiteral("station")).toString());
    setImagePath(item.value(QStringLiteral("imagePath")).toString());
    setSaving(false);
    setFormError({}, {});
    // The opening state is the text as displayed, after rounding, so opening an item does not make
    // it dirty.
    m_opened = snapshot();
    updateDirty();
    Q_EMIT formReset();
}

void MenuManagementItemFormViewModel::choosePicture(const QUrl& file)
{
    if (file.isEmpty())
        return; // a cancelled pick changes nothing
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    try {
        // Before copying: a file that is no picture, or one too big to show, never lands in the folder.
        checkPictureFile(path);
        // The path changes only once the copy has succeeded; an exception leaves the earlier
        // picture in place.
        setImagePath(MenuService(app().database()).saveImageFile(path));
        if (m_errorField == QStringLiteral("imagePath"))
            setFormError({}, {});
    } catch (const Error& e) {
        setFormError(QStringLiteral("imagePath"), ScreenTexts::translated(ReadableErrors::forScreen(e)));
    }
}

std::optional<double> MenuManagementItemFormViewModel::parsePrice(const QString& text)
{
    QString digits = text;
    digits.remove(u',');
    bool ok = false;
    const double price = digits.trimmed().toDouble(&ok);
    // "nan" and "inf" read as numbers but are no price; SQLite would not store them either.
    if (!ok || !std::isfinite(price))
        return std::nullopt;
    return price;
}

void MenuManagementItemFormViewModel::save()
{
    if (m_saving)
        return;
    // When both are missing, the name is marked first; the text is the same for both cases.
    if (m_categoryId.isEmpty() || m_nameLao.trimmed().isEmpty()) {
        setFormError(m_nameLao.trimmed().isEmpty() ? QStringLiteral("nameLao") : QStringLiteral("categoryId"),
                     translated<MenuManagementItemFormViewModel>(kNameAndCategoryNeeded));
        return;
    }
    const std::optional<double> price = parsePrice(m_priceText);
    if (!price) {
        setFormError(QStringLiteral("priceText"), translated<MenuManagementItemFormViewModel>(kBadPrice));
        return;
    }
    BusyScope busy(this, [this](bool on) { setSaving(on); });
    // No picture is passed on as an absent value, not as an empty path.
    const std::optional<QString> picture = m_imagePath.isEmpty() ? std::nullopt : std::optional(m_imagePath);
    try {
        MenuService menu(app().database());
        if (isNew())
            menu.createItem(m_categoryId, picture, m_name.trimmed(), m_nameLao.trimmed(), m_station, *price);
        else
            menu.updateItem(m_itemId, m_categoryId, picture, m_name.trimmed(), m_nameLao.trimmed(), m_station,
                            *price);
    } catch (const Error& e) {
        // An empty field name shows the message for the whole form, since a storage error belongs
        // to no single field. Returning without saved() keeps what was typed.
        setFormError({}, ScreenTexts::translated(ReadableErrors::forScreen(e)));
        return;
    }
    // An old refusal is removed before saved() is announced, so its listeners find the form
    // without an error.
    setFormError({}, {});
    Q_EMIT saved();
}

} // namespace zolvo
