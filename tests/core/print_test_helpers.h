#pragma once

// Fakes at the machine's edge for print tests: stand-in spooler programs first on PATH, and a fake
// network printer on 127.0.0.1 that records what it receives.

#include "utils/errors.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace zolvo::testing {

/// How an awaited task ended: its error's type name and message, empty when it succeeded.
struct Settled
{
    QString type;
    QString message;
    bool failed() const { return !type.isEmpty(); }
};

/// Runs a task to its end on a local event loop and catches what it throws (QCoro's own waitFor
/// never returns when the task throws).
template <typename T> Settled settle(QCoro::Task<T> task, T* value = nullptr)
{
    return QCoro::waitFor([](QCoro::Task<T> inner, T* out) -> QCoro::Task<Settled> {
        try {
            T result = co_await std::move(inner);
            if (out)
                *out = std::move(result);
        } catch (const Error& e) {
            co_return Settled{e.typeName(), e.message()};
        } catch (const std::exception& e) {
            co_return Settled{QStringLiteral("std::exception"), QString::fromUtf8(e.what())};
        }
        co_return Settled{};
    }(std::move(task), value));
}

inline Settled settle(QCoro::Task<> task)
{
    return QCoro::waitFor([](QCoro::Task<> inner) -> QCoro::Task<Settled> {
        try {
            co_await std::move(inner);
        } catch (const Error& e) {
            co_return Settled{e.typeName(), e.message()};
        } catch (const std::exception& e) {
            co_return Settled{QStringLiteral("std::exception"), QString::fromUtf8(e.what())};
        }
        co_return Settled{};
    }(std::move(task)));
}

/// Puts stand-in programs first on PATH for the life of the object. Each stand-in records its
/// arguments (NUL-separated) and copies the file behind "-F" (PowerShell) or its last argument (lp)
/// into the record folder, then answers with FAKE_STDOUT, FAKE_STDERR and FAKE_EXIT, after
/// FAKE_SLEEP seconds when that is set (a hung spooler).
class FakeSpoolerPrograms
{
public:
    FakeSpoolerPrograms() : m_oldPath(qgetenv("PATH"))
    {
        writeProgram(QStringLiteral("powershell"), R"SH(#!/bin/sh
if [ "$1" = "-NoProfile" ] && [ "$2" = "-NonInteractive" ] && [ "$3" = "-Command" ]; then
  case "$4" in
    *PSVersionTable*) printf '%s' "$FAKE_PROBE"; exit 0 ;;
    *InstalledPrinters*) printf '%s' "$FAKE_PRINTERS"; exit 0 ;;
  esac
fi
n=$(mktemp "$FAKE_RECORD/run-XXXXXX")
n=${n##*/run-}
printf '%s\0' "$@" > "$FAKE_RECORD/args-$n"
prev=""
for a in "$@"; do
  [ "$prev" = "-F" ] && cp "$a" "$FAKE_RECORD/data-$n"
  [ "$prev" = "-File" ] && cp "$a" "$FAKE_RECORD/script-$n"
  prev="$a"
done
[ -n "$FAKE_SLEEP" ] && sleep "$FAKE_SLEEP"
printf '%s' "$FAKE_STDOUT"
printf '%s' "$FAKE_STDERR" >&2
exit "${FAKE_EXIT:-0}"
)SH");
        writeProgram(QStringLiteral("lp"), R"SH(#!/bin/sh
n=$(mktemp "$FAKE_RECORD/run-XXXXXX")
n=${n##*/run-}
printf '%s\0' "$@" > "$FAKE_RECORD/args-$n"
for a in "$@"; do last="$a"; done
cp "$last" "$FAKE_RECORD/data-$n"
[ -n "$FAKE_SLEEP" ] && sleep "$FAKE_SLEEP"
printf '%s' "$FAKE_STDOUT"
printf '%s' "$FAKE_STDERR" >&2
exit "${FAKE_EXIT:-0}"
)SH");
        writeProgram(QStringLiteral("lpstat"), R"SH(#!/bin/sh
case "$1" in
  -e) printf '%s' "$FAKE_PRINTERS" ;;
  -r) echo "scheduler is running" ;;
esac
exit 0
)SH");
        QDir().mkpath(recordFolder());
        qputenv("FAKE_RECORD", recordFolder().toUtf8());
        qputenv("PATH", m_bin.path().toUtf8() + ':' + m_oldPath);
        answer(0);
    }
    ~FakeSpoolerPrograms()
    {
        qputenv("PATH", m_oldPath);
        for (const char* name : {"FAKE_RECORD", "FAKE_EXIT", "FAKE_STDOUT", "FAKE_STDERR", "FAKE_PROBE",
                                 "FAKE_PRINTERS", "FAKE_SLEEP"})
            qunsetenv(name);
    }
    FakeSpoolerPrograms(const FakeSpoolerPrograms&) = delete;
    FakeSpoolerPrograms& operator=(const FakeSpoolerPrograms&) = delete;

    /// How the next runs answer.
    void answer(int exitCode, const QString& out = {}, const QString& err = {})
    {
        qputenv("FAKE_EXIT", QByteArray::number(exitCode));
        qputenv("FAKE_STDOUT", out.toUtf8());
        qputenv("FAKE_STDERR", err.toUtf8());
    }
    /// The next runs hang for `seconds` before they answer.
    static void hang(int seconds) { qputenv("FAKE_SLEEP", QByteArray::number(seconds)); }
    QString recordFolder() const { return m_bin.filePath(QStringLiteral("record")); }
    /// The ids of the recorded runs (unordered).
    QStringList runs() const
    {
        QStringList ids;
        for (const QString& name : QDir(recordFolder()).entryList({QStringLiteral("args-*")}, QDir::Files))
            ids << name.mid(5);
        return ids;
    }
    /// The only recorded run; fails the test when there is not exactly one.
    QString onlyRun() const
    {
        const QStringList ids = runs();
        return ids.size() == 1 ? ids.first() : QString();
    }
    /// The arguments of a run, one argument per entry.
    QStringList arguments(const QString& run) const
    {
        QByteArray raw = readRecord(QStringLiteral("args-") + run);
        raw.chop(1);
        QStringList list;
        for (const QByteArray& part : raw.split('\0'))
            list << QString::fromUtf8(part);
        return list;
    }
    QByteArray data(const QString& run) const { return readRecord(QStringLiteral("data-") + run); }
    QByteArray script(const QString& run) const { return readRecord(QStringLiteral("script-") + run); }

private:
    void writeProgram(const QString& name, const char* text)
    {
        QFile file(m_bin.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write a stand-in program");
        file.write(text);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray readRecord(const QString& name) const
    {
        QFile file(QDir(recordFolder()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_bin;
    QByteArray m_oldPath;
};

/// A network printer on 127.0.0.1 that reads everything each connection sends.
class FakeNetworkPrinter
{
public:
    FakeNetworkPrinter()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* peer = m_server.nextPendingConnection()) {
                m_received.append(QByteArray());
                const qsizetype index = m_received.size() - 1;
                QObject::connect(peer, &QTcpSocket::readyRead, peer,
                                 [this, peer, index] { m_received[index] += peer->readAll(); });
                QObject::connect(peer, &QTcpSocket::disconnected, peer, [this, peer, index] {
                    m_received[index] += peer->readAll();
                    ++m_closed;
                    peer->deleteLater();
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }
    /// Waits until `count` connections have ended.
    bool waitForClosed(int count = 1)
    {
        return QTest::qWaitFor([&] { return m_closed >= count; }, 10000);
    }
    const QList<QByteArray>& received() const { return m_received; }

    ~FakeNetworkPrinter()
    {
        // Sockets still open emit disconnected() while they are destroyed; their handlers must not
        // reach the members below.
        for (QTcpSocket* peer : m_server.findChildren<QTcpSocket*>())
            QObject::disconnect(peer, nullptr, nullptr, nullptr);
    }
    FakeNetworkPrinter(const FakeNetworkPrinter&) = delete;
    FakeNetworkPrinter& operator=(const FakeNetworkPrinter&) = delete;

private:
    QList<QByteArray> m_received;
    int m_closed = 0;
    QTcpServer m_server; // last, so it and its sockets go first
};

/// The width in dots of the first ESC/POS raster picture (GS v 0, which gives it in bytes) in a
/// job, or -1 when the job holds none.
inline int rasterWidthDots(const QByteArray& job)
{
    const qsizetype at = job.indexOf(QByteArray("\x1D\x76\x30", 3));
    if (at < 0 || at + 8 > job.size())
        return -1;
    const int widthBytes = quint8(job[at + 4]) | (quint8(job[at + 5]) << 8);
    return widthBytes * 8;
}

} // namespace zolvo::testing
