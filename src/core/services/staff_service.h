#pragma once

#include "models/user.h"

#include <QList>
#include <QString>
#include <optional>

namespace zolvo {

class Database;

/// The account fields StaffService::update may change; unset ones stay as stored.
struct StaffChanges
{
    std::optional<QString> name;
    std::optional<QString> role;
    std::optional<bool> isActive;
};

/// Reads and writes the user accounts; users are deactivated, never deleted.
class StaffService
{
public:
    explicit StaffService(Database& db);

    /// Every user, inactive ones included, by role then id (cashiers before owners).
    QList<User> fetchAll();
    /// Inserts an active user with the password hashed exactly as typed; returns the new id.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): public service API used by the screens
    qint64 create(const QString& name, const QString& password, const QString& role, const QString& username);
    /// Refusal when a change would leave no active owner account (switching off or demoting it).
    static inline const QString kLastOwnerDisableRefused =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ປິດການນຳໃຊ້ບໍ່ໄດ້: ຕ້ອງມີບັນຊີເຈົ້າຂອງທີ່ເປີດໃຊ້ຢ່າງໜ້ອຍໜຶ່ງບັນຊີ"));
    static inline const QString kLastOwnerDemoteRefused =
        QStringLiteral(QT_TRANSLATE_NOOP("zolvo::Core", "ປ່ຽນບົດບາດບໍ່ໄດ້: ຕ້ອງມີບັນຊີເຈົ້າຂອງທີ່ເປີດໃຊ້ຢ່າງໜ້ອຍໜຶ່ງບັນຊີ"));

    /// Applies the given changes (name trimmed); runs nothing when none is given. Throws
    /// StateError, changing nothing, when it would switch off or demote the last active owner.
    void update(qint64 id, const StaffChanges& changes);
    /// Replaces the password hash with one of the new password exactly as typed.
    void changePassword(qint64 id, const QString& newPassword);

private:
    void refuseLosingLastOwner(qint64 id, const StaffChanges& changes);

    Database& m_db;
};

} // namespace zolvo
