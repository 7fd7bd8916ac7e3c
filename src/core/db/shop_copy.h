#pragma once

#include "db/stored_pictures.h"

#include <QList>
#include <QString>

namespace zolvo {

class Database;

/// Moves a whole shop between the file and a server (either way): every table's rows with their
/// ids, in one transaction of the receiving side, checked afterwards table by table.
class ShopCopy
{
public:
    /// One table as both sides count it after the copy.
    struct TableCheck
    {
        QString table;
        qint64 rows = 0;
        double total =
            0; ///< the sum of every number column of the table, a cheap sign that amounts came across
    };

    /// What a copy found: every table as both sides count it, and the pictures brought along.
    struct Result
    {
        QList<TableCheck> tables;
        /// On the way to a server, the picture files the rows named by path, now stored in it.
        StoredPictures::Intake pictures;
    };

    /// The shop's tables in the order their references allow (a row's parent comes first).
    static QStringList tables();

    /// Copies `from` into `to`; both are at this program's schema version and `to` holds no row
    /// yet (a fresh file or an empty server database), else nothing is copied. The receiving
    /// transaction commits only when every table's row count and number sum agree on both sides.
    /// A server receiving the shop also receives the picture files its rows name (each counter
    /// then shows them from the server). Throws StateError (the receiving side unchanged) or
    /// DatabaseError.
    static Result copy(Database& from, Database& to);
};

} // namespace zolvo
