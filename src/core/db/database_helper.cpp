#include "db/database_helper.h"

#include "db/schema.h"
#include "utils/app_paths.h"
#include "utils/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace zolvo {

namespace {
// One shared connection per file, like a factory that hands out the open instance again.
QHash<QString, std::weak_ptr<Database>>& openConnections()
{
    static QHash<QString, std::weak_ptr<Database>> map;
    return map;
}

void configure(Database& db)
{
    db.executeScript(QStringLiteral("PRAGMA foreign_keys = ON"));
    db.executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
    db.executeScript(QStringLiteral("PRAGMA synchronous = NORMAL"));
}
} // namespace

QString DatabaseHelper::defaultDbPath()
{
    return QDir(AppPaths::computeDataFolder()).filePath(kFileName);
}

std::shared_ptr<Database> DatabaseHelper::openAt(const QString& path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    if (auto existing = openConnections().value(key).lock(); existing && existing->isOpen())
        return existing;

    auto db = std::make_shared<Database>(path);
    configure(*db);
    const int version = db->userVersion();
    if (version == 0) {
        // A new file: the schema and its version are written together or not at all.
        Transaction tx(*db);
        Schema::createAll(*db);
        db->setUserVersion(Schema::kVersion);
        tx.commit();
    }
    // Version 1 is the only version: an existing file needs no upgrade step.

    QString text;
    try {
        const QVariant result = db->scalar(QStringLiteral("PRAGMA integrity_check"));
        text = result.isNull() ? QStringLiteral("null") : result.toString().toLower();
    } catch (const DatabaseError& e) {
        // Damage bad enough that the check itself stops is still a failed check, not a crash.
        text = e.message().toLower();
    }
    if (text != QLatin1String("ok")) {
        db->close();
        throw StateError(QStringLiteral("SQLite integrity_check failed: ") + text);
    }
    Schema::ensureSupportIndexes(*db);
    openConnections().insert(key, db);
    return db;
}

} // namespace zolvo
