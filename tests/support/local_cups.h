#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zolvo::testing {

/// A private CUPS scheduler for one test program: its own configuration and spool in a temporary
/// folder, listening on a free loopback port, with CUPS_SERVER pointing the CUPS tools at it until
/// it is destroyed. Queues added to it are raw queues whose device is a socket on 127.0.0.1.
class LocalCups
{
public:
    LocalCups() = default;
    ~LocalCups();
    LocalCups(const LocalCups&) = delete;
    LocalCups& operator=(const LocalCups&) = delete;

    /// Starts cupsd; false with the reason when it is not installed or cannot run here.
    bool start(QString* whyNot);
    /// Adds an enabled raw queue that sends its jobs to 127.0.0.1:`port`.
    bool addRawQueue(const QString& name, quint16 port, QString* output = nullptr);
    /// The scheduler's error log, for failure messages.
    QString errorLog() const;

private:
    QString path(const QString& name) const { return m_root.filePath(name); }

    QTemporaryDir m_root;
    QProcess m_cupsd;
    QByteArray m_oldServer;
    bool m_hadServer = false;
    bool m_serverSet = false;
};

} // namespace zolvo::testing
