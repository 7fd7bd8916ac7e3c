// The counter's LAN page on a seeded temporary database at 127.0.0.1, for the browser tests. Prints
// {"port":N} once listening, then answers one JSON line per command read from stdin:
//   pair waiter|kitchen   a pairing offer (its link secret and code)
//   pin                   gives the seeded owner PIN 2468; answers the user id
//   overview              the counter's table cards (number, occupied)
//   dialog NUMBER         the table order dialog's lines of that table (name, quantity, note, kitchen status)

#include "../server/lan_harness.h"
#include "services/table_overview.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cstdio>
#include <iostream>
#include <string>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

void reply(const QJsonObject& object)
{
    std::cout << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << std::endl;
}

QJsonObject answer(LanHarness& lan, const QString& command)
{
    const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
    if (words.value(0) == QLatin1String("pair")) {
        const PairingOffer offer = lan.lan().openPairing(
            words.value(1) == QLatin1String("kitchen") ? QStringLiteral("ຈໍຄົວ") : QStringLiteral("ໂທລະສັບ"),
            words.value(1));
        return {{QStringLiteral("secret"), QString::fromLatin1(offer.secret)},
                {QStringLiteral("code"), offer.code}};
    }
    if (words.value(0) == QLatin1String("pin")) {
        lan.lan().api().pins().setPin(lan.ownerId(), QStringLiteral("2468"));
        return {{QStringLiteral("userId"), lan.ownerId()}};
    }
    if (words.value(0) == QLatin1String("overview")) {
        QJsonArray cards;
        for (const TableInfo& card : TableOverview::load(lan.db()))
            cards.append(QJsonObject{{QStringLiteral("number"), card.number},
                                     {QStringLiteral("occupied"), card.occupied}});
        return {{QStringLiteral("tables"), cards}};
    }
    if (words.value(0) == QLatin1String("dialog")) {
        QJsonArray lines;
        for (const Order& order : TableOverview::pendingOfTable(lan.db(), lan.tableId(words.value(1))))
            for (const OrderItem& item : order.items)
                lines.append(QJsonObject{{QStringLiteral("name"), item.nameLaoSnapshot},
                                         {QStringLiteral("quantity"), item.quantity},
                                         {QStringLiteral("note"), item.note.value_or(QString())},
                                         {QStringLiteral("kitchenStatus"), item.kitchenStatus}});
        return {{QStringLiteral("lines"), lines}};
    }
    return {{QStringLiteral("error"), QStringLiteral("unknown command")}};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    LanHarness lan;
    if (lan.port() == 0)
        return 1;
    reply({{QStringLiteral("port"), lan.port()}});
    QSocketNotifier input(fileno(stdin), QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            app.quit();
            return;
        }
        try {
            reply(answer(lan, QString::fromStdString(line).trimmed()));
        } catch (const std::exception& e) {
            reply({{QStringLiteral("error"), QString::fromUtf8(e.what())}});
        }
    });
    return app.exec();
}
