#include "db/stored_pictures.h"

#include "db/database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zolvo {

namespace {

QString hashOf(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

const QList<StoredPictures::Column>& StoredPictures::columns()
{
    static const QList<Column> list = {{QStringLiteral("menu_items"), QStringLiteral("image_path")},
                                       {QStringLiteral("shop"), QStringLiteral("logo_path")},
                                       {QStringLiteral("shop"), QStringLiteral("qr_image_path")}};
    return list;
}

QString StoredPictures::nameFor(const QByteArray& bytes, const QString& extension)
{
    static const QRegularExpression plain(QStringLiteral("^\\.[a-z0-9]{1,8}$"));
    const QString lower = extension.toLower();
    // The extension only helps the picture reader guess; an odd one could make the cached file's
    // name unusable, and the reader recognises PNG and JPEG by their bytes anyway.
    return hashOf(bytes) + (plain.match(lower).hasMatch() ? lower : QString());
}

bool StoredPictures::isName(const QString& value)
{
    static const QRegularExpression name(QStringLiteral("^[0-9a-f]{64}(\\.[a-z0-9]{1,8})?$"));
    return name.match(value).hasMatch();
}

QString StoredPictures::put(Database& db, const QByteArray& bytes, const QString& extension)
{
    QString name = nameFor(bytes, extension);
    db.execute(
        QStringLiteral("INSERT INTO pictures (name, data) VALUES (?, ?) ON CONFLICT (name) DO NOTHING"),
        {name, bytes});
    return name;
}

std::optional<QByteArray> StoredPictures::fetch(Database& db, const QString& name)
{
    if (!isName(name))
        return std::nullopt;
    const QVariant data = db.scalar(QStringLiteral("SELECT data FROM pictures WHERE name = ?"), {name});
    if (data.isNull())
        return std::nullopt;
    QByteArray bytes = data.toByteArray();
    // Bytes that do not match their name would show a different picture on this counter only.
    if (hashOf(bytes) != name.left(64))
        return std::nullopt;
    return bytes;
}

StoredPictures::Intake StoredPictures::takeInFiles(Database& db)
{
    Intake intake;
    for (const Column& place : columns()) {
        // Table and column names come from the list above, never from outside.
        const QList<Row> rows =
            db.query(QStringLiteral("SELECT DISTINCT %1 AS path FROM %2 WHERE %1 IS NOT NULL "
                                    "AND %1 <> ''")
                         .arg(place.column, place.table));
        for (const Row& row : rows) {
            const QString path = row.at(0).toString();
            if (isName(path))
                continue;
            QFile file(path);
            if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
                if (!intake.missing.contains(path))
                    intake.missing << path;
                continue;
            }
            const QString name = put(db, file.readAll(), QFileInfo(path).suffix().prepend(u'.'));
            intake.stored +=
                db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(place.table, place.column),
                           {name, path});
        }
    }
    return intake;
}

} // namespace zolvo
