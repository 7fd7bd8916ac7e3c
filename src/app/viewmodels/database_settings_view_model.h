#pragma once

#include "viewmodels/view_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

namespace zolvo {

/// The owner's card for where this counter keeps the shop: which database it uses now, a server
/// address to try, and the choice for the next start (a server the other counters share, or the
/// file in the data folder). The server's password is sealed for this user, never kept in clear.
class DatabaseSettingsViewModel : public zolvo::ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool onServer READ onServer NOTIFY changed)
    Q_PROPERTY(QString location READ location NOTIFY changed)
    Q_PROPERTY(QString nextStart READ nextStart NOTIFY changed)
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed)
    Q_PROPERTY(bool resultOk READ resultOk NOTIFY changed)

public:
    explicit DatabaseSettingsViewModel(QObject* parent = nullptr);

    bool onServer() const;
    /// The file's path or the server's address this counter uses now.
    QString location() const;
    /// What the next start will use, when it differs from now; empty otherwise.
    QString nextStart() const { return m_nextStart; }
    /// The server address kept for the next start (empty for the file).
    QString address() const { return m_address; }
    QString resultText() const { return m_resultText; }
    bool resultOk() const { return m_resultOk; }

    /// Tries the server (off the window's thread) and says what came of it.
    Q_INVOKABLE void test(const QString& address, const QString& password);
    /// Tries the server and, when it answers, keeps it for the next start.
    Q_INVOKABLE void useServer(const QString& address, const QString& password);
    /// The next start uses the file in the data folder again.
    Q_INVOKABLE void useFile();

Q_SIGNALS:
    void changed();

protected:
    void contextReady() override;

private:
    QCoro::Task<> tryServer(QString address, QString password, bool keep);
    void readKept();
    void setResult(bool ok, const QString& text);

    QString m_address;
    QString m_nextStart;
    QString m_resultText;
    bool m_resultOk = false;
};

} // namespace zolvo
