#pragma once

#include "viewmodels/back_office_row_model.h"
#include "viewmodels/view_model.h"

#include <QQmlEngine>
#include <QVariantList>

namespace zolvo {

/// The menu page: its categories and items as last loaded, and every change made on them.
/// Each change is followed by a full reload of both lists.
class MenuManagementViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zolvo::BackOfficeRowModel* categories READ categories CONSTANT)
    Q_PROPERTY(zolvo::BackOfficeRowModel* items READ items CONSTANT)
    /// { id, nameLao } per category, for the item form's drop-down.
    Q_PROPERTY(QVariantList categoryChoices READ categoryChoices NOTIFY categoriesLoaded)

public:
    static inline const QString kCategoryInUse = QStringLiteral(QT_TR_NOOP("ລົບບໍ່ໄດ້: ກະລຸນາລຶບສິນຄ້າທັງໝົດໃນໝວດກ່ອນ"));
    /// Shown in place of a price the file holds but the program cannot use.
    static inline const QString kBadPrice = QStringLiteral(QT_TR_NOOP("⚠ ລາຄາບໍ່ຖືກຕ້ອງ, ກະລຸນາແກ້ໄຂ"));
    static inline const QString kNoCategoryYet = QStringLiteral(QT_TR_NOOP("ກະລຸນາສ້າງໝວດໝູ່ກ່ອນ"));

    explicit MenuManagementViewModel(QObject* parent = nullptr);

    BackOfficeRowModel* categories() { return &m_categories; }
    BackOfficeRowModel* items() { return &m_items; }
    QVariantList categoryChoices() const;

    /// Reads both lists afresh; a failure keeps the old lists and shows its text in red.
    Q_INVOKABLE void load();
    /// Stores the category dialog's fields: a new category (empty id) takes the Lao name as its
    /// name when the other field is empty, and sorts after the older ones.
    Q_INVOKABLE void saveCategory(const QString& id, const QString& laoName, const QString& otherName);
    /// Deletes a category; one that still has items stays, with the fixed red refusal.
    Q_INVOKABLE void deleteCategory(const QString& id);
    Q_INVOKABLE void deleteItem(const QString& id);
    /// Stores an item's availability; a failure is shown in red and the list shows the stored state.
    Q_INVOKABLE void setAvailability(const QString& id, bool available);
    /// True when an item can be added; otherwise says that a category is needed first.
    Q_INVOKABLE bool canAddItem();

Q_SIGNALS:
    void categoriesLoaded();

protected:
    void contextReady() override;
    /// The rows keep texts built when they were read: read them again.
    void retranslate() override;

private:
    BackOfficeRowModel m_categories;
    BackOfficeRowModel m_items;
};

} // namespace zolvo
