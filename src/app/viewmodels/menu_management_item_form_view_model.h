#pragma once

#include "models/codes.h"
#include "viewmodels/view_model.h"

#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace zolvo {

/// The menu item dialog: its fields, the picture copied in when one is chosen, and saving.
class MenuManagementItemFormViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isNew READ isNew NOTIFY formReset)
    Q_PROPERTY(QString nameLao READ nameLao WRITE setNameLao NOTIFY nameLaoChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY priceTextChanged)
    Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY categoryIdChanged)
    Q_PROPERTY(QString station READ station WRITE setStation NOTIFY stationChanged)
    Q_PROPERTY(QString imagePath READ imagePath NOTIFY imagePathChanged)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY imagePathChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)
    Q_PROPERTY(QString formError READ formError NOTIFY formErrorChanged)
    Q_PROPERTY(QString errorField READ errorField NOTIFY formErrorChanged)

public:
    static inline const QString kNameAndCategoryNeeded = QStringLiteral(QT_TR_NOOP("ກະລຸນາໃສ່ຊື່ ແລະ ເລືອກໝວດ"));
    static inline const QString kBadPrice = QStringLiteral(QT_TR_NOOP("ລາຄາບໍ່ຖືກຕ້ອງ"));

    explicit MenuManagementItemFormViewModel(QObject* parent = nullptr);

    bool isNew() const { return m_itemId.isEmpty(); }
    QString nameLao() const { return m_nameLao; }
    void setNameLao(const QString& value);
    QString name() const { return m_name; }
    void setName(const QString& value);
    QString priceText() const { return m_priceText; }
    void setPriceText(const QString& value);
    QString categoryId() const { return m_categoryId; }
    void setCategoryId(const QString& value);
    QString station() const { return m_station; }
    /// The owner's choice; an empty station means the kitchen.
    void setStation(const QString& value);
    QString imagePath() const { return m_imagePath; }
    QUrl imageUrl() const { return m_imagePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_imagePath); }
    bool saving() const { return m_saving; }
    /// True while the fields differ from what the dialog opened with.
    bool dirty() const { return m_dirty; }

    /// Where a new item of this category prints by default: the station of the item added last
    /// to it, and with no item yet, the counter for a category whose name says drinks
    /// (looksLikeDrinks), else the kitchen.
    QString defaultStationFor(const QString& categoryId) const;
    /// True for a category name that says drinks: "ເຄື່ອງດື່ມ", "ນ້ຳ", "ກາເຟ", "drink", "coffee", …
    static bool looksLikeDrinks(const QString& categoryName);
    /// Why the last save was refused, shown in the dialog next to errorField; empty otherwise.
    QString formError() const { return m_formError; }
    /// The field the refusal is about (its property name), or "" for the form as a whole.
    QString errorField() const { return m_errorField; }

    /// Empty fields for a new item, in the first of the given categories ({ id, nameLao } maps).
    Q_INVOKABLE void startNew(const QVariantList& categories);
    /// The fields of an item row of the menu page.
    Q_INVOKABLE void startEdit(const QVariantMap& item);
    /// Checks the chosen file and copies it into the picture folder at once; the copy becomes the
    /// item's picture. A refused or failed copy is shown in red and changes nothing.
    Q_INVOKABLE void choosePicture(const QUrl& file);
    /// Checks and stores the fields; emits saved() once stored, or shows why not.
    Q_INVOKABLE void save();

    /// The price field as stored: separators removed, blanks ignored; none when unreadable.
    static std::optional<double> parsePrice(const QString& text);

Q_SIGNALS:
    void formReset();
    void nameLaoChanged();
    void nameChanged();
    void priceTextChanged();
    void categoryIdChanged();
    void stationChanged();
    void imagePathChanged();
    void savingChanged();
    void formErrorChanged();
    void saved();
    void dirtyChanged();

private:
    void setImagePath(const QString& value);
    void setSaving(bool value);
    void setFormError(const QString& field, const QString& text);
    void applyStation(const QString& value);
    /// The fields as they stand, to tell whether anything was changed since the dialog opened.
    QStringList snapshot() const;
    void updateDirty();

    QString m_itemId;
    QString m_nameLao;
    QString m_name;
    QString m_priceText;
    QString m_categoryId;
    QString m_station = station::kKitchen;
    QString m_imagePath;
    bool m_saving = false;
    QString m_formError;
    QString m_errorField;
    // The owner picked the station of this new item: a change of category no longer moves it.
    bool m_stationPicked = false;
    QStringList m_opened;
    bool m_dirty = false;
};

} // namespace zolvo
