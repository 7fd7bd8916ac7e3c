#include "viewmodels/menu_management_item_form_view_model.h"

#include "app_context.h"
#include "models/codes.h"
#include "services/menu_service.h"
#include "services/picture_check.h"
#include "utils/errors.h"
#include "viewmodels/busy_scope.h"

#include <cmath>

namespace zolvo {

MenuManagementItemFormViewModel::MenuManagementItemFormViewModel(QObject* parent) : ViewModel(parent) {}

void MenuManagementItemFormViewModel::setNameLao(const QString& value)
{
    if (m_nameLao == value)
        return;
    m_nameLao = value;
    Q_EMIT nameLaoChanged();
}

void MenuManagementItemFormViewModel::setName(const QString& value)
{
    if (m_name == value)
        return;
    m_name = value;
    Q_EMIT nameChanged();
}

void MenuManagementItemFormViewModel::setPriceText(const QString& value)
{
    if (m_priceText == value)
        return;
    m_priceText = value;
    Q_EMIT priceTextChanged();
}

void MenuManagementItemFormViewModel::setCategoryId(const QString& value)
{
    if (m_categoryId == value)
        return;
    m_categoryId = value;
    Q_EMIT categoryIdChanged();
}

void MenuManagementItemFormViewModel::setStation(const QString& value)
{
    const QString chosen = value.isEmpty() ? station::kKitchen : value;
    if (m_station == chosen)
        return;
    m_station = chosen;
    Q_EMIT stationChanged();
}

void MenuManagementItemFormViewModel::setImagePath(const QString& value)
{
    if (m_imagePath == value)
        return;
    m_imagePath = value;
    Q_EMIT imagePathChanged();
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
    m_itemId.clear();
    setNameLao({});
    setName({});
    setPriceText({});
    setCategoryId(categories.isEmpty() ? QString()
                                       : categories.first().toMap().value(QStringLiteral("id")).toString());
    setStation(station::kKitchen);
    setImagePath({});
    setSaving(false);
    Q_EMIT formReset();
}

void MenuManagementItemFormViewModel::startEdit(const QVariantMap& item)
{
    m_itemId = item.value(QStringLiteral("id")).toString();
    setNameLao(item.value(QStringLiteral("nameLao")).toString());
    setName(item.value(QStringLiteral("name")).toString());
    setPriceText(QString::number(qRound64(item.value(QStringLiteral("price")).toDouble())));
    setCategoryId(item.value(QStringLiteral("categoryId")).toString());
    setStation(item.value(QStringLiteral("station")).toString());
    setImagePath(item.value(QStringLiteral("imagePath")).toString());
    setSaving(false);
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
        setImagePath(MenuService::saveImageFile(path));
    } catch (const Error& e) {
        app().messages().showError(e.message());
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
    if (m_categoryId.isEmpty() || m_nameLao.trimmed().isEmpty()) {
        app().messages().showInfo(kNameAndCategoryNeeded);
        return;
    }
    const std::optional<double> price = parsePrice(m_priceText);
    if (!price) {
        app().messages().showInfo(kBadPrice);
        return;
    }
    BusyScope busy(this, [this](bool on) { setSaving(on); });
    const std::optional<QString> picture = m_imagePath.isEmpty() ? std::nullopt : std::optional(m_imagePath);
    try {
        MenuService menu(app().database());
        if (isNew())
            menu.createItem(m_categoryId, picture, m_name.trimmed(), m_nameLao.trimmed(), m_station, *price);
        else
            menu.updateItem(m_itemId, m_categoryId, picture, m_name.trimmed(), m_nameLao.trimmed(), m_station,
                            *price);
    } catch (const Error& e) {
        app().messages().showError(e.message());
        return;
    }
    Q_EMIT saved();
}

} // namespace zolvo
