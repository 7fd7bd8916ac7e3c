#include "single_instance.h"

#include "db/backups.h"
#include "db/database_helper.h"
#include "utils/errors.h"

#include <QDebug>
#include <QGuiApplication>
#include <QLockFile>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <QWindow>

namespace zolvo {

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    QString dbPath;
    try {
        dbPath = DatabaseHelper::defaultDbPath();
    } catch (const Error&) {
        return true;
    }
    m_lock = std::make_unique<QLockFile>(Backups::programLockPath(dbPath));
    // Only a live holder counts: the lock of a process that died is taken over at once.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    // A read-only folder cannot hold a lock either; the start-up steps say what is wrong there.
    return m_lock->error() != QLockFile::LockFailedError;
}

bool SingleInstance::waitForTheOther()
{
    if (!m_lock)
        return false;
    qCritical().noquote() << "Zolvo Lite is already running on this data folder:" << kAlreadyRunningMessage;
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("message"), kAlreadyRunningMessage}});
    engine.loadData(QByteArrayLiteral(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
ApplicationWindow {
    id: notice
    required property string message
    title: "Zolvo Lite"
    width: 560
    height: 220
    visible: true
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16
        Label {
            objectName: "alreadyRunningMessage"
            Layout.fillWidth: true
            Layout.fillHeight: true
            wrapMode: Text.Wrap
            font.pixelSize: 18
            text: notice.message
        }
        Button {
            objectName: "closeButton"
            Layout.alignment: Qt.AlignRight
            text: "ຕົກລົງ"
            Accessible.name: text
            onClicked: Qt.quit()
        }
    }
}
)"));
    if (engine.rootObjects().isEmpty())
        return false;
    // The other program may be closing (its exit backup, folding its log): the start goes on
    // as soon as it is gone.
    bool acquired = false;
    QTimer retry;
    retry.setInterval(kRetryMs);
    QObject::connect(&retry, &QTimer::timeout, &retry, [this, &acquired] {
        if (!m_lock->tryLock(0))
            return;
        acquired = true;
        QCoreApplication::exit(0);
    });
    retry.start();
    QGuiApplication::exec();
    // The notice goes away without counting as the program's last window closing.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    for (QObject* root : engine.rootObjects())
        if (auto* window = qobject_cast<QWindow*>(root))
            window->hide();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    return acquired;
}

} // namespace zolvo
