#pragma once

// The data every screen test starts from: a seeded database with the owner, an active cashier
// and a deactivated cashier, in a private data folder and preference store.

#include "db/password_hasher.h"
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
    }

    qint64 addUser(const QString& username, const QString& password, const QString& role, bool active)
    {
        db.execute(
            QStringLiteral("INSERT INTO users (username, password_hash, name, role, is_active, created_at) "
                           "VALUES (?, ?, ?, ?, ?, '2025-01-01 00:00:00')"),
            {username, PasswordHasher::hash(password), username.toUpper(), role, active ? 1 : 0});
        return db.lastInsertId();
    }

    QVariant rememberedUserId()
    {
        return db.scalar(QStringLiteral("SELECT value FROM app_meta WHERE key = 'current_user_id'"));
    }
};

} // namespace zolvo::testing
