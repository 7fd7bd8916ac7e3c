// The waiter and kitchen page on loopback with 20 devices connected (one kitchen screen that
// measures, nineteen more sockets of phones and screens): from a waiter's send to the kitchen
// screen's update, median and 95th percentile, as a ratio to a plain request for the page's style
// sheet on the same server in the same run; and the event loop's longest gap — the counter window
// shares it — while twenty signed-in phones send at once.
//
// Runs on a throw-away seeded database; without printers, so the figures are the server's and the
// checkout's own, not a printer's.
#include "checkout/checkout_service.h"
#include "db/database_helper.h"
#include "db/seed.h"
#include "lan_service.h"
#include "platform/cups_spooler.h"
#include "services/print_service.h"
#include "services/printer_preferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace zolvo;

namespace {

constexpr int kDevices = 20;

class Shop
{
public:
    Shop()
    {
        qputenv("APPDATA", m_dir.path().toUtf8());
        m_db = DatabaseHelper::openAt(m_dir.path() + QStringLiteral("/zolvo.db"));
        Seed::seedIfEmpty(*m_db, QStringLiteral("bench-owner"));
        m_print = std::make_unique<PrintService>(std::make_shared<platform::CupsSpooler>(),
                                                 PrinterPreferences::fixed(PrinterSettings{}));
        m_checkout = std::make_unique<CheckoutService>(*m_db, *m_print);
        m_lan = std::make_unique<LanService>(*m_db, *m_checkout);
        // Every device here is on one address and one waiter sends hundreds of orders back to
        // back: far past what a shop's phones do, so the connection and request limits a real
        // phone is held to are lifted; the measure is a send's way to the kitchen screen.
        LanLimits limits;
        limits.maxConnectionsPerAddress = limits.maxConnections;
        limits.devicePerSecond = limits.addressPerSecond = 1e6;
        limits.deviceBurst = limits.addressBurst = 1e6;
        m_lan->setLimits(limits);
        m_port = m_lan->start(QHostAddress::LocalHost, 0);
        m_userId = m_db->scalar(QStringLiteral("SELECT id FROM users ORDER BY id LIMIT 1")).toLongLong();
        m_lan->api().pins().setPin(m_userId, QStringLiteral("2468"));
        m_table = m_db->scalar(QStringLiteral("SELECT id FROM tables ORDER BY id LIMIT 1")).toLongLong();
        m_item = m_db->scalar(QStringLiteral("SELECT id FROM menu_items WHERE station = 'kitchen' LIMIT 1"))
                     .toString();
    }

    QByteArray origin() const { return "http://127.0.0.1:" + QByteArray::number(m_port); }

    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): method, path, cookie, body as HTTP orders them
    QNetworkReply* request(const QByteArray& method, const QString& path, const QByteArray& cookie,
                           const QByteArray& body = {})
    {
        QNetworkRequest request(QUrl(QString::fromLatin1(origin()) + path));
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setRawHeader("Origin", origin());
        request.setRawHeader("Content-Type", "application/json");
        if (!cookie.isEmpty())
            request.setRawHeader("Cookie", cookie);
        return m_net.sendCustomRequest(request, method, body);
    }

    static void wait(QNetworkReply* reply)
    {
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    QByteArray pair(const QString& role)
    {
        const PairingOffer offer = m_lan->openPairing(QStringLiteral("bench"), role);
        QNetworkReply* reply =
            request("POST", QStringLiteral("/api/pair"), {}, "{\"code\":\"" + offer.code.toLatin1() + "\"}");
        wait(reply);
        QByteArray cookie = reply->rawHeader("Set-Cookie").split(';').first();
        reply->deleteLater();
        return cookie;
    }

    QByteArray waiter()
    {
        const QByteArray device = pair(DeviceStore::kWaiter);
        QNetworkReply* reply = request("POST", QStringLiteral("/api/signin"), device,
                                       "{\"userId\":" + QByteArray::number(m_userId) + ",\"pin\":\"2468\"}");
        wait(reply);
        const QByteArray session = reply->rawHeader("Set-Cookie").split(';').first();
        reply->deleteLater();
        return device + "; " + session;
    }

    std::unique_ptr<QWebSocket> socket(const QByteArray& cookie)
    {
        auto socket = std::make_unique<QWebSocket>();
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(m_port)));
        request.setRawHeader("Cookie", cookie);
        request.setRawHeader("Origin", origin());
        QEventLoop loop;
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived, &loop, &QEventLoop::quit);
        QObject::connect(socket.get(), &QWebSocket::connected, &loop, &QEventLoop::quit);
        socket->open(request);
        loop.exec();
        return socket;
    }

    QByteArray sendBody(int n) const
    {
        const QJsonObject line{{QStringLiteral("itemId"), m_item}, {QStringLiteral("quantity"), 1}};
        return QJsonDocument(QJsonObject{{QStringLiteral("key"),
                                          QStringLiteral("bench-send-%1-%2").arg(n).arg(qint64(this))},
                                         {QStringLiteral("tableId"), m_table},
                                         {QStringLiteral("lines"), QJsonArray{line}}})
            .toJson(QJsonDocument::Compact);
    }

    // Every open ticket marked ready, so each send's update stays the same size.
    void clearKitchen() { m_db->execute(QStringLiteral("UPDATE order_items SET kitchen_status = 'ready'")); }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<Database> m_db;
    std::unique_ptr<PrintService> m_print;
    std::unique_ptr<CheckoutService> m_checkout;
    std::unique_ptr<LanService> m_lan;
    QNetworkAccessManager m_net;
    quint16 m_port = 0;
    qint64 m_userId = 0;
    qint64 m_table = 0;
    QString m_item;
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values.at(at);
}

void BM_SendToKitchenScreen(benchmark::State& state)
{
    Shop shop;
    const QByteArray waiter = shop.waiter();
    const QByteArray kitchenCookie = shop.pair(DeviceStore::kKitchen);
    std::unique_ptr<QWebSocket> kitchen = shop.socket(kitchenCookie);
    std::vector<std::unique_ptr<QWebSocket>> others;
    for (int i = 1; i < kDevices; ++i)
        others.push_back(
            shop.socket(i % 2 ? shop.pair(DeviceStore::kKitchen) : shop.pair(DeviceStore::kWaiter)));

    // The reference: one request for a small static file on the same server.
    std::vector<double> reference;
    reference.reserve(50);
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        QNetworkReply* reply = shop.request("GET", QStringLiteral("/app.css"), {});
        Shop::wait(reply);
        reference.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        reply->deleteLater();
    }

    std::vector<double> latencies;
    latencies.reserve(static_cast<size_t>(state.max_iterations));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shop.clearKitchen();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        QEventLoop loop;
        const QMetaObject::Connection heard = QObject::connect(
            kitchen.get(), &QWebSocket::textMessageReceived, &loop, [&loop](const QString& message) {
                if (message.contains(QLatin1String("\"orderNumber\"")))
                    loop.quit();
            });
        QNetworkReply* reply =
            shop.request("POST", QStringLiteral("/api/orders"), waiter, shop.sendBody(++n));
        loop.exec();
        latencies.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QObject::disconnect(heard);
        state.PauseTiming();
        Shop::wait(reply);
        reply->deleteLater();
        state.ResumeTiming();
    }
    const double refMedian = percentile(reference, 0.5);
    state.counters["median_ms"] = percentile(latencies, 0.5);
    state.counters["p95_ms"] = percentile(latencies, 0.95);
    state.counters["ref_median_ms"] = refMedian;
    state.counters["median_vs_ref"] = percentile(latencies, 0.5) / refMedian;
    state.counters["p95_vs_ref"] = percentile(latencies, 0.95) / refMedian;
}
BENCHMARK(BM_SendToKitchenScreen)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_TwentyPhonesSendAtOnce(benchmark::State& state)
{
    Shop shop;
    std::vector<QByteArray> phones;
    phones.reserve(kDevices);
    for (int i = 0; i < kDevices; ++i)
        phones.push_back(shop.waiter());
    std::unique_ptr<QWebSocket> kitchen = shop.socket(shop.pair(DeviceStore::kKitchen));
    double longestGap = 0;
    double idleGap = 0;
    int n = 0;
    for (auto _ : state) {
        // The counter window's frames are ticks of this loop: a 16 ms timer, and the longest
        // time between two ticks while all twenty sends are answered.
        QElapsedTimer sinceTick;
        sinceTick.start();
        double gap = 0;
        QTimer frames;
        frames.setInterval(16);
        QObject::connect(&frames, &QTimer::timeout, &frames, [&] {
            gap = std::max(gap, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        frames.start();
        // The same loop without sends, for the reference.
        QEventLoop idle;
        QTimer::singleShot(160, &idle, &QEventLoop::quit);
        idle.exec();
        idleGap = std::max(idleGap, gap);
        gap = 0;
        sinceTick.restart();
        std::vector<QNetworkReply*> replies;
        replies.reserve(phones.size());
        for (const QByteArray& phone : phones)
            replies.push_back(shop.request("POST", QStringLiteral("/api/orders"), phone, shop.sendBody(++n)));
        for (QNetworkReply* reply : replies) {
            Shop::wait(reply);
            reply->deleteLater();
        }
        frames.stop();
        longestGap = std::max(longestGap, gap);
        shop.clearKitchen();
    }
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["idle_gap_ms"] = idleGap;
    state.counters["gap_vs_idle"] = longestGap / std::max(idleGap, 1.0);
}
BENCHMARK(BM_TwentyPhonesSendAtOnce)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
