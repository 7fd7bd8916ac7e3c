#pragma once

#include <QString>
#include <optional>

namespace zolvo {

class Database;

/// Where the pictures the owner chooses are kept, and the local file each counter shows.
///
/// On the shop's file they are copied into the data folder's "images" folder and the rows keep
/// the copy's full path, as always. On a server several counters share, a path would only be good
/// on the counter that chose the picture: the picture goes into the database under its content
/// hash, the rows keep that name, and each counter keeps its own copy in its "images" folder,
/// fetched the first time it is shown there. The services hand the screens local paths either
/// way and turn them back into the stored value when they write.
class PictureStore
{
public:
    explicit PictureStore(Database& db);

    /// Keeps a picture the owner chose and returns the local path to show and to save in the
    /// row. Throws StateError when the file cannot be read or copied, DatabaseError when the
    /// server refuses it.
    QString keep(const QString& sourcePath, const QString& prefix = {});

    /// The local file of a row's value: a path as it stands; a stored name as this counter's
    /// copy, fetched from the database when the copy is missing. When the picture cannot be had
    /// (server out of reach, no such picture) the path is still given — it simply does not load,
    /// and writing it back keeps the stored name.
    std::optional<QString> localPath(const std::optional<QString>& stored);

    /// The value to write in a row for a local path: the stored name for a counter's copy of a
    /// stored picture, the path itself otherwise.
    static std::optional<QString> storedValue(const std::optional<QString>& local);

private:
    /// This counter's images folder, found (and made) once per store rather than once per picture.
    QString copyPath(const QString& name);

    Database& m_db;
    QString m_folder;
};

} // namespace zolvo
