/*
 * Gives a database without users its first rows: the shop, an owner account, two categories with
 * four dishes and drinks, five tables and a version entry. The password is checked and hashed
 * first, then all rows go in under one transaction, with the ids of the new categories passed on
 * to their menu items.
 */
#include "db/seed.h"

#include "db/database.h"
#include "db/password_hasher.h"
#include "models/codes.h"
#include "utils/errors.h"
#include "utils/time_util.h"

namespace zolvo {

// Only users is counted, so rows in other tables do not stop a seed. A NULL count is taken as
// empty.
bool Seed::isDue(Database& db)
{
    const QVariant count = db.scalar(QStringLiteral("SELECT COUNT(*) AS c FROM users"));
    return count.isNull() || count.toLongLong() <= 0;
}

bool Seed::seedIfEmpty(Database& db, const QString& initialOwnerPassword)
{
    // This comes before the password check, so a database with users returns false even for an
    // empty password.
    if (!isDue(db))
        return false;
    if (initialOwnerPassword.isEmpty())
        throw ArgumentError(QStringLiteral("the initial owner password is empty"));

    // Hashing takes a moment; do it before the write lock is taken.
    const QString ownerHash = PasswordHasher::hash(initialOwnerPassword);
    // Read once, so all seeded rows carry the same time, and passed explicitly in place of the
    // CURRENT_TIMESTAMP defaults.
    const QString now = localNowText();

    Transaction tx(db);
    db.execute(
        QStringLiteral("INSERT INTO shop (id, name, name_lao, currency, tax_rate, created_at, updated_at) "
                       "VALUES (1, ?, ?, 'LAK', 0, ?, ?)"),
        {QStringLiteral("My Restaurant"), QStringLiteral("ຮ້ານອາຫານ"), now, now});
    db.execute(
        QStringLiteral("INSERT INTO users (username, password_hash, name, role, is_active, created_at) "
                       "VALUES (?, ?, ?, ?, 1, ?)"),
        {QStringLiteral("owner"), ownerHash, QStringLiteral("Owner"), role::kOwner, now});

    const QString insertCategory = QStringLiteral(
        "INSERT INTO menu_categories (name, name_lao, sort_order, created_at) VALUES (?, ?, ?, ?)");
    // insert() hands back the new row's id, which the menu items need as category_id; assuming 1
    // and 2 would tie the seed to the state of the id counter.
    const qint64 drinks =
        db.insert(insertCategory, {QStringLiteral("Drinks"), QStringLiteral("ເຄື່ອງດື່ມ"), 1, now});
    const qint64 food = db.insert(insertCategory, {QStringLiteral("Food"), QStringLiteral("ອາຫານ"), 2, now});

    struct SeedItem
    {
        qint64 category;
        const char* name;
        const char* nameLao;
        double price;
        const QString& station;
        int sortOrder;
    };
    const SeedItem items[] = {
        {drinks, "Lao Coffee", "ກາເຟລາວ", 15000.0, station::kCounter, 1},
        {drinks, "Iced Tea", "ຊາເຢັນ", 12000.0, station::kCounter, 2},
        {food, "Khao Piak", "ເຂົ້າປຽກເສັ້ນ", 25000.0, station::kKitchen, 1},
        {food, "Larb Moo", "ລາບໝູ", 35000.0, station::kKitchen, 2},
    };
    for (const SeedItem& item : items) {
        db.execute(
            QStringLiteral("INSERT INTO menu_items (category_id, name, name_lao, price, station, sort_order, "
                           "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {item.category, QString::fromUtf8(item.name), QString::fromUtf8(item.nameLao), item.price,
             item.station, item.sortOrder, now, now});
    }
    // The number column is text: n = 3 stores "3" with the label "Table 3".
    for (int n = 1; n <= 5; ++n) {
        db.execute(QStringLiteral("INSERT INTO tables (number, label, created_at) VALUES (?, ?, ?)"),
                   {QString::number(n), QStringLiteral("Table %1").arg(n), now});
    }
    db.execute(QStringLiteral("INSERT INTO app_meta (key, value, updated_at) VALUES ('db_version', '1', ?)"),
               {now});
    tx.commit();
    return true;
}

} // namespace zolvo
