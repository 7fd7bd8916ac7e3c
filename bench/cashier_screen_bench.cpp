// The order-taking screen in a real Qt Quick window (software renderer, no display needed):
// opening it over a menu of 300 items with photos, and adding an item to a cart of 30 lines.
// Each timed step runs from the change to the frame that shows it; the figures are medians in
// milliseconds, reported next to a reference measured in the same run: opening the same screen
// over an empty menu, and a frame that only recolours one rectangle.
#include "app_context.h"
#include "app_startup.h"
#include "db/database_helper.h"
#include "db/seed.h"
#include "services/menu_service.h"
#include "utils/fonts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <benchmark/benchmark.h>

// The module is linked in statically, so without this import its types and embedded QML files, the
// screen's among them, could be missing at run time.
Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;

namespace {

constexpr int kMenuSize = 300;
constexpr int kCartLines = 30;

// What the benchmarks share, built once in main. Members are destroyed in reverse order, so the
// engine goes before the context published to it, and the context before the temporary directory.
// The window and the two items are plain pointers that own nothing.
struct Shop
{
    QTemporaryDir dir;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    QQuickItem* stack = nullptr;
    QQuickItem* marker = nullptr;
    QStringList itemIds;
};
Shop* g_shop = nullptr;

// Photos as a café would take them: 1200×900 JPEGs, one per item.
void writePhotos(const QString& folder, int count, QStringList& paths)
{
    for (int i = 0; i < count; ++i) {
        QImage photo(1200, 900, QImage::Format_RGB32);
        // 37 and 360 share no factor, so the hue repeats only after 360 photos and 300 items get
        // 300 different ones: photo 10 has 370 % 360 = 10.
        photo.fill(QColor::fromHsv((i * 37) % 360, 120, 200));
        QPainter p(&photo);
        p.setBrush(QColor::fromHsv((i * 71) % 360, 200, 120));
        p.drawEllipse(QPoint(600, 450), 300 + i % 100, 250);
        p.end();
        const QString path = QStringLiteral("%1/photo-%2.jpg").arg(folder).arg(i);
        photo.save(path, "JPEG", 85);
        paths << path;
    }
}

// Replaces the whole menu and rebuilds itemIds in step with it, so itemIds[i] is the item named
// "Item i". With 0 the menu stays empty and no photo is written.
void fillMenu(int items)
{
    Database& db = g_shop->context->database();
    db.execute(QStringLiteral("DELETE FROM menu_items"));
    g_shop->itemIds.clear();
    if (items == 0)
        return;
    QStringList photos;
    writePhotos(g_shop->dir.path(), items, photos);
    MenuService menu(db);
    const QString category = db.scalar(QStringLiteral("SELECT MIN(id) FROM menu_categories")).toString();
    Transaction tx(db);
    for (int i = 0; i < items; ++i)
        g_shop->itemIds << QString::number(
            menu.createItem(category, photos[i], QStringLiteral("Item %1").arg(i),
                            QStringLiteral("ອາຫານ %1").arg(i), QStringLiteral("kitchen"), 10000 + 500 * i));
    tx.commit();
}

// Asks for a frame and runs the event loop until one is swapped or five seconds pass. The time is
// taken in the signal handler, at the first swap, so the polling of qWaitFor adds nothing to it.
// On a timeout nanos stays as it was; a null nanos means wait without measuring.
bool waitForFrame(QElapsedTimer* timer, qint64* nanos)
{
    bool swapped = false;
    const auto connection =
        QObject::connect(g_shop->window, &QQuickWindow::frameSwapped, g_shop->window, [&] {
            if (!swapped && nanos)
                *nanos = timer->nsecsElapsed();
            swapped = true;
        });
    g_shop->window->requestUpdate();
    const bool ok = QTest::qWaitFor([&] { return swapped; }, 5000);
    // The handler refers to locals of this call, so it has to be gone before they are.
    QObject::disconnect(connection);
    return ok;
}

QQuickItem* openScreen()
{
    // Evaluated in the stack's own QML context, where the import of QtQuick.Controls makes
    // StackView known. Immediate skips the transition, which would otherwise run into the timed
    // step.
    QQmlExpression push(
        qmlContext(g_shop->stack), g_shop->stack,
        QStringLiteral("push(\"qrc:/qt/qml/Zolvo/cashier/CashierScreen.qml\", {}, StackView.Immediate)"));
    push.evaluate();
    return qvariant_cast<QQuickItem*>(g_shop->stack->property("currentItem"));
}

void closeScreen()
{
    QQmlExpression pop(qmlContext(g_shop->stack), g_shop->stack,
                       QStringLiteral("pop(null, StackView.Immediate)"));
    pop.evaluate();
    QTest::qWait(20);
}

// Works on a copy, so the caller's samples keep their order. For an even count it takes the upper
// of the two middle values: with 60 samples, values[30], the 31st smallest. No samples give 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<double> g_openTimes[2];

// Arg 0: empty menu (the reference), arg 1: 300 items with photos.
void BM_OpenCashierScreen(benchmark::State& state)
{
    const int which = int(state.range(0));
    fillMenu(which ? kMenuSize : 0);
    std::vector<double>& times = g_openTimes[which];
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QQuickItem* screen = openScreen();
        qint64 nanos = 0;
        if (!screen || !waitForFrame(&timer, &nanos)) {
            state.SkipWithError("the screen did not open");
            break;
        }
        // The library wants seconds, the medians are kept in milliseconds: 25,000,000 ns is passed
        // on as 0.025 and stored as 25.
        state.SetIterationTime(double(nanos) / 1e9);
        times.push_back(double(nanos) / 1e6);
        closeScreen();
    }
    state.counters["median_ms"] = median(times);
    // The empty menu is registered first, so its times are there by now; if a filter left it out,
    // the ratio is left out too.
    if (which == 1 && !g_openTimes[0].empty())
        state.counters["ratio_to_empty_menu"] = median(times) / median(g_openTimes[0]);
}
BENCHMARK(BM_OpenCashierScreen)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

std::vector<double> g_referenceFrames;

// The screen is open over the full menu here as well, so the reference frame has the same menu
// behind it as the add step has.
void BM_FrameReference(benchmark::State& state)
{
    fillMenu(kMenuSize);
    QQuickItem* screen = openScreen();
    QTest::qWait(500);
    int turn = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The marker starts blue and the first turn is red, so each pass really changes the
        // colour; setting the same one again would give nothing to redraw.
        g_shop->marker->setProperty("color", (++turn % 2) ? QColor(Qt::red) : QColor(Qt::blue));
        qint64 nanos = 0;
        if (!waitForFrame(&timer, &nanos)) {
            state.SkipWithError("no frame");
            break;
        }
        state.SetIterationTime(double(nanos) / 1e9);
        g_referenceFrames.push_back(double(nanos) / 1e6);
    }
    Q_UNUSED(screen);
    closeScreen();
    state.counters["median_ms"] = median(g_referenceFrames);
}
BENCHMARK(BM_FrameReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_AddItemToThirtyLineCart(benchmark::State& state)
{
    fillMenu(kMenuSize);
    QQuickItem* screen = openScreen();
    QObject* vm = screen->property("model").value<QObject*>();
    // Thirty different ids, itemIds[0] to itemIds[29], so that each gets its own line; itemIds[30]
    // is kept for the new line below.
    for (int i = 0; i < kCartLines; ++i)
        QMetaObject::invokeMethod(vm, "addItem", Q_ARG(QString, g_shop->itemIds[i]));
    QTest::qWait(500);
    std::vector<double> times;
    int turn = 0;
    for (auto _ : state) {
        // Alternately a new 31st line and one more unit on the first line.
        const QString id = g_shop->itemIds[(turn++ % 2) ? 0 : kCartLines];
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(vm, "addItem", Q_ARG(QString, id));
        qint64 nanos = 0;
        if (!waitForFrame(&timer, &nanos)) {
            state.SkipWithError("no frame");
            break;
        }
        state.SetIterationTime(double(nanos) / 1e9);
        times.push_back(double(nanos) / 1e6);
        // The add is undone with the same id and the frame of the undo is waited out, so that its
        // repaint is not taken for the next add's.
        state.PauseTiming();
        QMetaObject::invokeMethod(vm, "decreaseItem", Q_ARG(QString, id));
        (void)waitForFrame(&timer, nullptr);
        state.ResumeTiming();
    }
    closeScreen();
    state.counters["median_ms"] = median(times);
    if (!g_referenceFrames.empty())
        state.counters["ratio_to_reference_frame"] = median(times) / median(g_referenceFrames);
}
BENCHMARK(BM_AddItemToThirtyLineCart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char** argv)
{
    // No display needed: the offscreen platform with Qt Quick's software renderer.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    registerEmbeddedFonts();

    Shop shop;
    g_shop = &shop;
    qputenv("APPDATA", shop.dir.path().toUtf8());
    shop.context = std::make_unique<AppContext>(AppContext::Options(DatabaseHelper::defaultDbPath()));
    Seed::seedIfEmpty(shop.context->database(), QStringLiteral("bench-owner"));
    shop.context->shopSettings().load();

    shop.engine = std::make_unique<QQmlApplicationEngine>();
    AppStartup::prepareEngine(*shop.engine);
    AppContext::publish(*shop.engine, shop.context.get());
    QQmlComponent root(shop.engine.get());
    // The URL serves as base address and as the name in error messages for this inline text. The
    // marker's z of 1000 keeps it above the stack, so its colour change shows with the screen
    // open.
    root.setData(R"QML(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 1280; height: 800; visible: true
    StackView { objectName: "rootStack"; anchors.fill: parent }
    Rectangle { objectName: "marker"; width: 8; height: 8; z: 1000; color: "blue" }
}
)QML",
                 QUrl(QStringLiteral("qrc:/bench/Root.qml")));
    QObject* window = root.create();
    if (!window) {
        qCritical() << root.errors();
        return 1;
    }
    shop.window = qobject_cast<QQuickWindow*>(window);
    shop.stack = shop.window->findChild<QQuickItem*>(QStringLiteral("rootStack"));
    shop.marker = shop.window->findChild<QQuickItem*>(QStringLiteral("marker"));
    // A window that is not exposed draws no frames, and the waits for one would run into their
    // timeout.
    if (!shop.stack || !shop.marker || !QTest::qWaitForWindowExposed(shop.window))
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // create() left the window to its caller, and it has to go before the engine, which shop
    // destroys on return.
    delete window;
    return 0;
}
