#pragma once

// The data every screen test starts from: a seeded database with the owner, an active cashier
// and a deactivated cashier, and the owner's shift open (so sales are taken at once), in a
// private data folder and preference store.

#include "db/password_hasher.h"
#include "services/auth_service.h"
#include "temp_preferences.h"
#include "test_env.h"

namespace zolvo::testing {

inline const QString kOwnerPassword = QStringLiteral("owner-pass");
inline const QString kCashierPassword = QStringLiteral("cash-1234");

struct ScreenFixture
{
    TempDataFolder folder;
    TempPreferences preferences;
    Database& db;

    explicit ScreenFixture(bool seeded = true)
        : db(seeded ? folder.seededDatabase(kOwnerPassword) : folder.database())
    {
        if (!seeded)
            return;
        addUser(QStringLiteral("noy"), kCashierPassword, QStringLiteral("cashier"), true);
        addUser(QStringLiteral("old"), QStringLiteral("old-pass"), QStringLiteral("cashier"), false);
        db.execute(QStringLiteral("INSERT INTO cash_sessions (opened_by_user_id, opened_at, opening_cash) "
                                  "VALUES (1, '2025-01-01 00:00:00', 0)"));
    }

    /// Closes the shift the fixture opened: the till then asks for a new one before a payment.
    void closeShifts()
    {
        db.execute(
            QStringLiteral("UPDATE cash_sessions SET closed_at = '2025-01-01 00:00:01', closing_cash = 0, "
                           "expected_cash = 0 WHERE closed_at IS NULL"));
    }

    qint64 addUser(const QString& username, const QString& password, const QString& role, bool active)
    {
        return db.insert(
            QStringLiteral("INSERT INTO users (username, password_hash, name, role, is_active, created_at) "
                           "VALUES (?, ?, ?, ?, ?, '2025-01-01 00:00:00')"),
            {username, PasswordHasher::hash(password), username.toUpper(), role, active ? 1 : 0});
    }

    QVariant rememberedUserId()
    {
        return db.scalar(QStringLiteral("SELECT value FROM app_meta WHERE key = ?"),
                         {AuthService::signedInKey(db)});
    }
};

} // namespace zolvo::testing
