#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace zolvo {

class Database;

/// The owner's pictures kept inside the shop's database, so every counter of a shared server sees
/// the same menu photos, logo and QR code. A picture is stored once under its content's SHA-256
/// ("<64 hex digits><extension>"), and the rows that show it hold that name instead of a path.
class StoredPictures
{
public:
    /// One place a row keeps a picture: table and column.
    struct Column
    {
        QString table;
        QString column;
    };
    /// Every column that names a picture.
    static const QList<Column>& columns();

    /// The name a picture of these bytes is stored under; the extension (".png", ".JPG", …) is
    /// kept in lower case when it is a plain one and dropped otherwise.
    static QString nameFor(const QByteArray& bytes, const QString& extension);
    /// Whether a row's value is such a name rather than a file path.
    static bool isName(const QString& value);

    /// Stores the bytes (a picture already stored stays as it is) and returns their name.
    static QString put(Database& db, const QByteArray& bytes, const QString& extension);
    /// The stored bytes of a name, checked against the name's hash; none when the database has no
    /// such picture or holds other bytes under it.
    static std::optional<QByteArray> fetch(Database& db, const QString& name);

    /// What bringing the file paths of a database into it found.
    struct Intake
    {
        int stored = 0;      ///< rows whose path now names a stored picture
        QStringList missing; ///< paths whose file is not on this computer (their rows unchanged)
    };
    /// Reads every picture file the rows name by path, stores it and puts its name in the rows.
    /// A shop moving from its file to a server brings its pictures along this way.
    static Intake takeInFiles(Database& db);
};

} // namespace zolvo
