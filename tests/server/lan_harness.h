#pragma once

// A counter program's LAN page on a seeded temporary database, listening on 127.0.0.1 and a free
// port, and a small blocking HTTP client for the tests: only loopback is ever contacted.

#include "checkout/checkout_service.h"
#include "db/database.h"
#include "lan_service.h"
#include "platform/cups_spooler.h"
#include "services/print_service.h"
#include "services/printer_preferences.h"
#include "test_env.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <memory>

namespace zolvo::testing {

struct HttpAnswer
{
    int status = 0;
    QJsonObject json;
    QList<QByteArray> cookies; // "name=value" of each Set-Cookie
    QByteArray setCookieLine;
};

class LanHarness
{
public:
    LanHarness() : m_db(m_data.seededDatabase())
    {
        m_print = std::make_unique<PrintService>(std::make_shared<platform::CupsSpooler>(),
                                                 PrinterPreferences::fixed(PrinterSettings{}));
        m_checkout = std::make_unique<CheckoutService>(m_db, *m_print);
        m_lan = std::make_unique<LanService>(m_db, *m_checkout);
        m_port = m_lan->start(QHostAddress::LocalHost, 0);
    }

    Database& db() { return m_db; }
    LanService& lan() { return *m_lan; }
    quint16 port() const { return m_port; }
    QByteArray origin() const { return "http://127.0.0.1:" + QByteArray::number(m_port); }
    QUrl url(const QString& path) const { return QUrl(QString::fromLatin1(origin()) + path); }

    /// One request; `origin` empty sends none. Waits for the answer on the event loop.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the fields as each test row names them
    HttpAnswer call(const QByteArray& method, const QString& path, const QByteArray& body = {},
                    const QByteArray& cookie = {}, const std::optional<QByteArray>& origin = std::nullopt,
                    const QByteArray& contentType = "application/json")
    {
        QNetworkRequest request(url(path));
        // Each test names the cookies it sends: nothing is remembered between requests.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        if (method != "GET") {
            request.setRawHeader("Content-Type", contentType);
            const QByteArray sentOrigin = origin.value_or(this->origin());
            if (!sentOrigin.isEmpty())
                request.setRawHeader("Origin", sentOrigin);
        }
        if (!cookie.isEmpty())
            request.setRawHeader("Cookie", cookie);
        QNetworkReply* reply = m_net.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        HttpAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.json = QJsonDocument::fromJson(reply->readAll()).object();
        answer.setCookieLine = reply->rawHeader("Set-Cookie");
        for (const QByteArray& line : answer.setCookieLine.split('\n'))
            if (!line.isEmpty())
                answer.cookies << line.split(';').first().trimmed();
        reply->deleteLater();
        return answer;
    }

    HttpAnswer post(const QString& path, const QJsonObject& body, const QByteArray& cookie = {})
    {
        return call("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), cookie);
    }

    /// Pairs a device through the API and returns its cookie ("zolvo_device=…").
    QByteArray pair(const QString& name, const QString& role)
    {
        const PairingOffer offer = m_lan->openPairing(name, role);
        const HttpAnswer answer = post(QStringLiteral("/api/pair"), {{QStringLiteral("code"), offer.code}});
        return answer.cookies.value(0);
    }

    /// A waiter with PIN 2468 (the seeded owner's account), signed in on a paired phone: the
    /// cookie line with both cookies.
    QByteArray signedInWaiter()
    {
        const QByteArray device = pair(QStringLiteral("ໂທລະສັບ 1"), DeviceStore::kWaiter);
        m_lan->api().pins().setPin(ownerId(), QStringLiteral("2468"));
        const HttpAnswer answer = post(
            QStringLiteral("/api/signin"),
            {{QStringLiteral("userId"), ownerId()}, {QStringLiteral("pin"), QStringLiteral("2468")}}, device);
        return device + "; " + answer.cookies.value(0);
    }

    qint64 ownerId()
    {
        return m_db.scalar(QStringLiteral("SELECT id FROM users ORDER BY id LIMIT 1")).toLongLong();
    }
    qint64 tableId(const QString& number)
    {
        return m_db.scalar(QStringLiteral("SELECT id FROM tables WHERE number = ?"), {number}).toLongLong();
    }
    QString firstItemId()
    {
        return m_db
            .scalar(QStringLiteral("SELECT id FROM menu_items WHERE station = 'kitchen' ORDER BY id LIMIT 1"))
            .toString();
    }

private:
    TempDataFolder m_data;
    Database& m_db;
    std::unique_ptr<PrintService> m_print;
    std::unique_ptr<CheckoutService> m_checkout;
    std::unique_ptr<LanService> m_lan;
    QNetworkAccessManager m_net;
    quint16 m_port = 0;
};

} // namespace zolvo::testing
