#include "single_instance.h"

#include "db/backups.h"
#include "db/database_helper.h"
#include "platform/process_lock.h"
#include "utils/errors.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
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
    m_lockPath = Backups::programLockPath(dbPath);
    m_lock = std::make_unique<platform::ProcessLock>(m_lockPath);
    // Only a live holder counts: a lock file left by a program that crashed or was killed (empty
    // or not, on a full disk too) is taken over at once.
    switch (m_lock->tryLock()) {
    case platform::ProcessLock::Result::Acquired:
        return true;
    case platform::ProcessLock::Result::HeldByAnother:
        return false;
    case platform::ProcessLock::Result::Unavailable:
        break;
    }
    // A read-only folder cannot hold a lock either; the start-up steps say what is wrong there.
    qWarning().noquote() << "Zolvo Lite: cannot lock" << m_lockPath << "(" + m_lock->errorString() + ")";
    return true;
}

bool SingleInstance::waitForTheOther()
{
    if (!m_lock)
        return false;
    qCritical().noquote() << "Zolvo Lite is already running on this data folder:" << kAlreadyRunningMessage;
    // The person most likely wants the window that is already open.
    askTheOtherToShow();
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
        if (m_lock->tryLock() != platform::ProcessLock::Result::Acquired)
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

QString SingleInstance::channelName(const QString& lockPath)
{
    const QByteArray hash = QCryptographicHash::hash(lockPath.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("zolvo-lite-") + QString::fromLatin1(hash.left(24));
}

bool SingleInstance::listenForOtherStarts(std::function<void()> bringForward)
{
    if (m_lockPath.isEmpty())
        return false;
    const QString name = channelName(m_lockPath);
    // We hold the lock, so a channel left by a program that crashed is nobody's.
    QLocalServer::removeServer(name);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        qWarning().noquote() << "Zolvo Lite: no channel for a second start:" << m_server->errorString();
        m_server.reset();
        return false;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(),
                     [server = m_server.get(), bringForward = std::move(bringForward)] {
                         while (QLocalSocket* socket = server->nextPendingConnection()) {
                             socket->disconnectFromServer();
                             socket->deleteLater();
                             bringForward();
                         }
                     });
    return true;
}

bool SingleInstance::askTheOtherToShow() const
{
    if (m_lockPath.isEmpty())
        return false;
    // Local and short: an answer takes milliseconds; a program too busy to answer is left alone.
    QLocalSocket socket;
    socket.connectToServer(channelName(m_lockPath));
    if (!socket.waitForConnected(kAskMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::bringWindowsForward()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        if (window->windowStates() & Qt::WindowMinimized)
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->raise();
        window->requestActivate();
    }
}

} // namespace zolvo
