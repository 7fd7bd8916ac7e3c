/*
 * Lists one folder as rows and turns the typed name into a checked file URL. goTo() is the one
 * place that changes the current folder: start(), goUp(), a tap on a folder row and a typed folder
 * all pass through it, and it rebuilds the rows through reload(). A tap on a file row only fills
 * in the name; accept() then judges that name by the mode, the filters and the default suffix. All
 * of them report through one error text, which the next success clears.
 */
#include "viewmodels/file_chooser.h"

#include "viewmodels/screen_text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

namespace zolvo {

namespace {

// Kilobytes are rounded up, so 1025 bytes read "2 KB" and a small file never shows as 0; megabytes
// get one decimal, so 1572864 bytes read "1.5 MB".
QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    constexpr qint64 kKilo = 1024;
    if (bytes < kKilo * kKilo)
        return QString::number((bytes + kKilo - 1) / kKilo) + QStringLiteral(" KB");
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

// Removable drives are where a picture from a phone or a stick arrives; system mounts are noise.
bool isRemovableMount(const QStorageInfo& volume)
{
#ifdef Q_OS_WIN
    // A Windows root path is no sign of a removable drive, so each ready volume passes here, fixed
    // ones included.
    return volume.isValid() && volume.isReady();
#else
    const QString root = volume.rootPath();
    return volume.isValid() && volume.isReady() &&
           (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")));
#endif
}

} // namespace

FileChooser::FileChooser(QObject* parent) : QAbstractListModel(parent) {}

void FileChooser::setSaveMode(bool on)
{
    if (m_saveMode == on)
        return;
    m_saveMode = on;
    emit settingsChanged();
}

void FileChooser::setNameFilters(const QStringList& filters)
{
    if (m_nameFilters == filters)
        return;
    m_nameFilters = filters;
    emit settingsChanged();
    // Before the first goTo() there is no folder to list; the filters are then applied when one
    // opens.
    if (!m_folder.isEmpty())
        reload();
}

void FileChooser::setDefaultSuffix(const QString& suffix)
{
    // Leading dots are dropped, ".csv" becoming "csv", because accept() puts the dot in itself and
    // compares with a suffix that has none.
    QString clean = suffix;
    while (clean.startsWith(u'.'))
        clean.remove(0, 1);
    if (m_defaultSuffix == clean)
        return;
    m_defaultSuffix = clean;
    emit settingsChanged();
}

bool FileChooser::canGoUp() const
{
    return !m_folder.isEmpty() && !QDir(m_folder).isRoot();
}

QVariantList FileChooser::places() const
{
    QVariantList out;
    QStringList seen;
    // Skips empty, missing and repeated paths. The first label wins: where the desktop location is
    // the home folder itself, it is listed once, as the desktop, so the order of the calls below
    // matters.
    auto add = [&out, &seen](const QString& label, const QString& path) {
        const QString clean = QDir::cleanPath(path);
        if (path.isEmpty() || seen.contains(clean) || !QFileInfo(clean).isDir())
            return;
        seen << clean;
        out << QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("path"), clean}};
    };
    add(tr("ເອກະສານ"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    add(tr("ຮູບພາບ"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    add(tr("ດາວໂຫຼດ"), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    add(tr("ເດັສທັອບ"), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    add(tr("ໂຟນເດີຜູ້ໃຊ້"), QDir::homePath());
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        if (!isRemovableMount(volume))
            continue;
#ifdef Q_OS_WIN
        const QString name = QDir::toNativeSeparators(volume.rootPath());
#else
        // The last part of the mount path serves as the name: "/media/user/STICK" gives "STICK".
        const QString name = QFileInfo(volume.rootPath()).fileName();
#endif
        add(tr("ໄດຣຟ໌ ") + name, volume.rootPath());
    }
    return out;
}

void FileChooser::setFileName(const QString& name)
{
    if (m_fileName == name)
        return;
    m_fileName = name;
    emit fileNameChanged();
}

int FileChooser::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent must report none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FileChooser::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return entry.name;
    case IsFolderRole:
        return entry.isFolder;
    case DetailRole:
        return entry.isFolder ? QString() : sizeText(entry.size);
    default:
        return {};
    }
}

QHash<int, QByteArray> FileChooser::roleNames() const
{
    return {{NameRole, "name"}, {IsFolderRole, "isFolder"}, {DetailRole, "detail"}};
}

QString FileChooser::startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return QDir::cleanPath(documents);
    return QDir::homePath();
}

void FileChooser::start(const QString& folder)
{
    setErrorText(QString());
    // goTo() is tried only on an existing folder. If it refuses, the start folder opens instead,
    // and that success clears the reason goTo() had set.
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !goTo(folder))
        goTo(startFolder());
}

// Both checks come before any change, so a refused folder leaves the current one and its rows in
// place.
bool FileChooser::goTo(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir()) {
        setErrorText(translated<FileChooser>(kFolderMissing));
        return false;
    }
    if (!info.isReadable()) {
        setErrorText(translated<FileChooser>(kFolderUnreadable));
        return false;
    }
    m_folder = QDir::cleanPath(info.absoluteFilePath());
    setErrorText(QString());
    // The rows are rebuilt before folderChanged goes out, so whoever reacts to the signal finds
    // the new folder's entries.
    reload();
    emit folderChanged();
    return true;
}

void FileChooser::goUp()
{
    QDir dir(m_folder);
    if (dir.cdUp())
        goTo(dir.absolutePath());
}

bool FileChooser::activate(int row)
{
    if (row < 0 || row >= m_entries.size())
        return false;
    // A copy, not a reference: goTo() ends in reload(), which clears the list this entry comes
    // from.
    const Entry entry = m_entries.at(row);
    if (entry.isFolder) {
        goTo(QDir(m_folder).filePath(entry.name));
        // False tells the caller that no file was picked, whether or not the folder could be
        // opened.
        return false;
    }
    setErrorText(QString());
    setFileName(entry.name);
    return true;
}

QUrl FileChooser::accept()
{
    const QString typed = QDir::fromNativeSeparators(m_fileName.trimmed());
    if (typed.isEmpty()) {
        setErrorText(translated<FileChooser>(kNameNeeded));
        return {};
    }
    // A relative name is resolved against the shown folder, and cleanPath() folds "..": "../a.csv"
    // typed in "/home/shop" becomes "/home/a.csv". An absolute path ignores the shown folder.
    QString path = QDir::cleanPath(QDir::isAbsolutePath(typed) ? typed : QDir(m_folder).filePath(typed));
    if (QFileInfo(path).isDir()) {
        // A typed folder is where to look next, as in any file dialog.
        if (goTo(path))
            setFileName(QString());
        return {};
    }
    if (!m_saveMode) {
        const QFileInfo info(path);
        if (!info.isFile()) {
            setErrorText(translated<FileChooser>(kFileMissing));
            return {};
        }
        // The rows are already filtered, but a name can also be typed freely, so the filters are
        // applied again here.
        if (!matches(info.fileName())) {
            setErrorText(translated<FileChooser>(kWrongKind) + m_nameFilters.join(QStringLiteral(", ")));
            return {};
        }
        setErrorText(QString());
        return QUrl::fromLocalFile(info.absoluteFilePath());
    }
    // Only the part after the last dot is compared, without regard to case. With "csv" as default,
    // "report" becomes "report.csv", "report.txt" becomes "report.txt.csv" and "REPORT.CSV" stays
    // as it is.
    if (!m_defaultSuffix.isEmpty() &&
        QFileInfo(path).suffix().compare(m_defaultSuffix, Qt::CaseInsensitive) != 0)
        path += u'.' + m_defaultSuffix;
    const QFileInfo target(path);
    // The target need not exist yet, so it is the folder around it that must exist and accept
    // writing.
    const QFileInfo parentFolder(target.absolutePath());
    if (!parentFolder.isDir()) {
        setErrorText(translated<FileChooser>(kFolderMissing));
        return {};
    }
    if (!parentFolder.isWritable()) {
        setErrorText(translated<FileChooser>(kFolderReadOnly));
        return {};
    }
    setErrorText(QString());
    return QUrl::fromLocalFile(target.absoluteFilePath());
}

void FileChooser::reload()
{
    beginResetModel();
    m_entries.clear();
    // Entries that cannot be read are left out. Folders come first and skip the name filters, or
    // there would be no way to reach files further down.
    const QFileInfoList infos =
        QDir(m_folder).entryInfoList(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Readable,
                                     QDir::Name | QDir::IgnoreCase | QDir::DirsFirst);
    for (const QFileInfo& info : infos) {
        if (info.isDir())
            m_entries.append({info.fileName(), true, 0});
        else if (matches(info.fileName()))
            m_entries.append({info.fileName(), false, info.size()});
    }
    endResetModel();
}

// One matching glob is enough. The converted pattern is anchored, so the whole name must fit:
// "*.png" takes "A.PNG" but not "a.png.txt".
bool FileChooser::matches(const QString& name) const
{
    if (m_nameFilters.isEmpty())
        return true;
    for (const QString& glob : m_nameFilters) {
        const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(glob),
                                         QRegularExpression::CaseInsensitiveOption);
        if (pattern.match(name).hasMatch())
            return true;
    }
    return false;
}

void FileChooser::setErrorText(const QString& text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

} // namespace zolvo
