#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

namespace zolvo {

/// The program's own file dialog behind FileChooserDialog.qml: one folder's sub-folders and
/// matching files, the places to jump to, and the typed file name checked before it is handed
/// on. It needs no extra QML module and speaks Lao on every platform.
class FileChooser : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool saveMode READ saveMode WRITE setSaveMode NOTIFY settingsChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY settingsChanged)
    Q_PROPERTY(QString defaultSuffix READ defaultSuffix WRITE setDefaultSuffix NOTIFY settingsChanged)
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    Q_PROPERTY(QVariantList places READ places NOTIFY folderChanged)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY fileNameChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    enum Role
    {
        NameRole = Qt::UserRole + 1,
        IsFolderRole,
        DetailRole
    };
    Q_ENUM(Role)

    static inline const QString kNameNeeded = QStringLiteral(QT_TR_NOOP("ກະລຸນາໃສ່ຊື່ໄຟລ໌"));
    static inline const QString kFileMissing = QStringLiteral(QT_TR_NOOP("ບໍ່ພົບໄຟລ໌ນີ້ ກະລຸນາເລືອກຈາກລາຍການ"));
    static inline const QString kWrongKind = QStringLiteral(QT_TR_NOOP("ເລືອກໄດ້ສະເພາະໄຟລ໌ປະເພດ: "));
    static inline const QString kFolderMissing = QStringLiteral(QT_TR_NOOP("ບໍ່ພົບໂຟນເດີນີ້"));
    static inline const QString kFolderUnreadable = QStringLiteral(QT_TR_NOOP("ເປີດໂຟນເດີນີ້ບໍ່ໄດ້: ບໍ່ມີສິດອ່ານ"));
    static inline const QString kFolderReadOnly =
        QStringLiteral(QT_TR_NOOP("ບັນທຶກໃສ່ໂຟນເດີນີ້ບໍ່ໄດ້: ບໍ່ມີສິດຂຽນ ກະລຸນາເລືອກໂຟນເດີອື່ນ"));

    explicit FileChooser(QObject* parent = nullptr);

    bool saveMode() const { return m_saveMode; }
    void setSaveMode(bool on);
    /// Globs such as "*.png"; matched without regard to case. Empty: every file.
    QStringList nameFilters() const { return m_nameFilters; }
    void setNameFilters(const QStringList& filters);
    /// Added to a saved name typed without it ("csv").
    QString defaultSuffix() const { return m_defaultSuffix; }
    void setDefaultSuffix(const QString& suffix);
    QString folder() const { return m_folder; }
    bool canGoUp() const;
    /// The folders worth one tap, those that exist: documents, pictures, downloads, desktop,
    /// home, and removable drives; each a map with "label" and "path".
    QVariantList places() const;
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name);
    QString errorText() const { return m_errorText; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Where a dialog opens: the documents folder when it exists, else the home folder.
    static QString startFolder();

    /// Shows `folder`, or the start folder when it is empty or gone; the typed name stays.
    Q_INVOKABLE void start(const QString& folder);
    /// Opens the folder; false, with the reason shown, when it cannot be listed.
    Q_INVOKABLE bool goTo(const QString& folder);
    Q_INVOKABLE void goUp();
    /// A tap on a row: a folder opens, a file's name goes into the name field. True for a file.
    Q_INVOKABLE bool activate(int row);
    /// The typed name checked against the mode: the chosen file, or an empty URL with the
    /// reason in errorText (a typed folder opens instead).
    Q_INVOKABLE QUrl accept();

Q_SIGNALS:
    void settingsChanged();
    void folderChanged();
    void fileNameChanged();
    void errorTextChanged();

private:
    struct Entry
    {
        QString name;
        bool isFolder = false;
        qint64 size = 0;
    };

    void reload();
    bool matches(const QString& name) const;
    void setErrorText(const QString& text);

    bool m_saveMode = false;
    QStringList m_nameFilters;
    QString m_defaultSuffix;
    QString m_folder;
    QString m_fileName;
    QString m_errorText;
    QList<Entry> m_entries;
};

} // namespace zolvo
