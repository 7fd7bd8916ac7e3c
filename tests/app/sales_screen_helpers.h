#pragma once

// Driving the order-taking screen from outside: a seeded menu and tables, opening the screen the
// way the table overview does, and finding controls by what a person sees or hears.

#include "../core/print_test_helpers.h"
#include "app_fixture.h"
#include "app_harness.h"
#include "model_checks.h"
#include "services/menu_service.h"
#include "services/tables_service.h"
#include "viewmodels/message_center.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSettings>
#include <QTcpServer>

namespace zolvo::testing {

/// The menu every sales test starts from.
struct SalesMenu
{
    QString coffee, tea, rice, juice; // ids
    qint64 drinks = 0, food = 0;      // category ids

    /// Coffee 25,000 (kitchen), tea 12,500 (counter), fried rice 45,000 (kitchen, food),
    /// orange juice sold out.
    static SalesMenu seed(Database& db)
    {
        // The first-run menu is replaced, so every test knows each item.
        db.execute(QStringLiteral("DELETE FROM menu_items"));
        db.execute(QStringLiteral("DELETE FROM menu_categories"));
        MenuService menu(db);
        SalesMenu m;
        m.drinks = menu.createCategory(QStringLiteral("Drinks"), QStringLiteral("ເຄື່ອງດື່ມ"), 1);
        m.food = menu.createCategory(QStringLiteral("Food"), QStringLiteral("ອາຫານ"), 2);
        const QString drinks = QString::number(m.drinks);
        const QString food = QString::number(m.food);
        m.coffee = QString::number(menu.createItem(drinks, std::nullopt, QStringLiteral("Coffee"),
                                                   QStringLiteral("ກາເຟ"), QStringLiteral("kitchen"), 25000));
        m.tea = QString::number(menu.createItem(drinks, std::nullopt, QStringLiteral("Tea"),
                                                QStringLiteral("ຊາ"), QStringLiteral("counter"), 12500));
        m.rice = QString::number(menu.createItem(food, std::nullopt, QStringLiteral("Fried rice"),
                                                 QStringLiteral("ເຂົ້າຜັດ"), QStringLiteral("kitchen"), 45000));
        m.juice = QString::number(menu.createItem(drinks, std::nullopt, QStringLiteral("Orange juice"),
                                                  QStringLiteral("ນ້ຳສົ້ມ"), QStringLiteral("kitchen"), 20000));
        menu.toggleAvailability(m.juice, false);
        return m;
    }

    /// Replaces the first-run tables by `count` active tables numbered "1".. and returns their ids.
    static QList<qint64> tables(Database& db, int count)
    {
        db.execute(QStringLiteral("DELETE FROM tables"));
        QList<qint64> ids;
        for (int n = 1; n <= count; ++n)
            ids << TablesService(db).create(QString::number(n), std::nullopt);
        return ids;
    }
};

inline void signInAs(RunningApp& app, const QString& user, const QString& password)
{
    QVERIFY(app.settle());
    app.submitLogin(user, password);
    QVERIFY(QTest::qWaitFor([&] { return app.find(QStringLiteral("cashierMainScreen")) != nullptr; }));
}

/// Pushes the order-taking screen on the root StackView as the table overview does: table mode
/// with a table id, walk-in with none.
inline QQuickItem* openCashierScreen(RunningApp& app, std::optional<qint64> tableId = std::nullopt,
                                     const QString& tableNumber = {})
{
    QQuickItem* stack = app.find(QStringLiteral("rootStack"));
    if (!stack)
        return nullptr;
    const QString args =
        tableId ? QStringLiteral("{tableId: %1, tableNumber: \"%2\"}").arg(*tableId).arg(tableNumber)
                : QStringLiteral("{}");
    QQmlExpression push(
        qmlContext(stack), stack,
        QStringLiteral("push(\"qrc:/qt/qml/Zolvo/cashier/CashierScreen.qml\", %1, StackView.Immediate)")
            .arg(args));
    push.evaluate();
    if (push.hasError())
        qWarning() << push.error();
    QQuickItem* screen = nullptr;
    (void)QTest::qWaitFor([&] { return (screen = app.find(QStringLiteral("cashierScreen"))) != nullptr; });
    (void)QTest::qWaitFor([&] {
        return !screen || !screen->property("model").value<QObject*>()->property("loading").toBool();
    });
    if (screen)
        checkModels(screen->property("model").value<QObject*>());
    return screen;
}

inline QString accessibleName(QQuickItem* item)
{
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(item);
    return a11y ? a11y->text(QAccessible::Name) : QString();
}

/// The first visible, enabled-or-not control whose accessible name is exactly `name`.
inline QQuickItem* control(const RunningApp& app, const QString& name, QQuickItem* from = nullptr)
{
    QList<QQuickItem*> todo{from ? from : app.window()->contentItem()};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        if (!item->isVisible() || item->opacity() <= 0)
            continue;
        if ((item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") ||
             item->inherits("QQuickComboBox")) &&
            accessibleName(item) == name)
            return item;
        todo << item->childItems();
    }
    return nullptr;
}

/// Every visible item with this object name.
inline QList<QQuickItem*> allNamed(const RunningApp& app, const QString& objectName)
{
    QList<QQuickItem*> found;
    QList<QQuickItem*> todo{app.window()->contentItem()};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        if (!item->isVisible() || item->opacity() <= 0)
            continue;
        if (item->objectName() == objectName)
            found << item;
        todo << item->childItems();
    }
    return found;
}

/// The menu card of the item with this Lao name.
inline QQuickItem* card(const RunningApp& app, const QString& nameLao)
{
    for (QQuickItem* item : allNamed(app, QStringLiteral("menuItemCard")))
        if (item->property("nameLao").toString() == nameLao)
            return item;
    return nullptr;
}

/// Is a visible text item showing exactly this text?
inline bool showsText(const RunningApp& app, const QString& text)
{
    QList<QQuickItem*> todo{app.window()->contentItem()};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        if (!item->isVisible() || item->opacity() <= 0)
            continue;
        if (item->inherits("QQuickText") && item->property("text").toString() == text)
            return true;
        todo << item->childItems();
    }
    return false;
}

/// Presses the visible control with this accessible name, once it is there (a dialog that is
/// still opening has no buttons yet).
inline void tap(const RunningApp& app, const QString& name)
{
    QQuickItem* item = nullptr;
    const bool shown = QTest::qWaitFor([&] { return (item = control(app, name)) != nullptr; }, 3000);
    Q_UNUSED(shown) // the check below says what is missing
    QVERIFY2(item, qPrintable(QStringLiteral("no control named ") + name));
    app.click(item);
}

/// The printers a sale talks to: a stand-in spooler behind the receipt printer "Counter" and,
/// when wanted, a network kitchen printer on 127.0.0.1 that either records or refuses.
class SalesPrinters
{
public:
    enum class Kitchen
    {
        None,
        Recording,
        Refusing
    };

    explicit SalesPrinters(Kitchen kitchen = Kitchen::None, bool receiptPrinter = true)
    {
        QSettings settings;
        if (receiptPrinter)
            settings.setValue(QStringLiteral("receipt_printer_name"), QStringLiteral("Counter"));
        if (kitchen == Kitchen::None)
            return;
        quint16 port = m_kitchen.port();
        if (kitchen == Kitchen::Refusing) {
            // A port that was free a moment ago: nothing listens there, so connecting is refused.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
            probe.close();
        }
        settings.setValue(QStringLiteral("kitchen_printer_enabled"), true);
        settings.setValue(QStringLiteral("kitchen_printer_ip"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("kitchen_printer_port"), port);
    }

    FakeSpoolerPrograms& spooler() { return m_spooler; }
    FakeNetworkPrinter& kitchen() { return m_kitchen; }

private:
    FakeSpoolerPrograms m_spooler;
    FakeNetworkPrinter m_kitchen;
};

/// Collects the print and payment lines the program writes to the console, in order.
class ConsoleLines
{
public:
    ConsoleLines()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&ConsoleLines::handle);
    }
    ~ConsoleLines()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    /// The job lines: "Counter", "Kitchen" (spooler or network) and "Receipt", in the order they went out.
    QStringList jobs() const
    {
        QStringList names;
        for (const QString& line : m_lines) {
            if (line.startsWith(QStringLiteral("[Print] Counter-")))
                names << QStringLiteral("Counter");
            else if (line.startsWith(QStringLiteral("[Print] Kitchen")))
                names << QStringLiteral("Kitchen");
            else if (line.startsWith(QStringLiteral("[Print] Receipt-")))
                names << QStringLiteral("Receipt");
        }
        return names;
    }
    QStringList lines(const QString& prefix) const
    {
        QStringList found;
        for (const QString& line : m_lines)
            if (line.startsWith(prefix))
                found << line;
        return found;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_current &&
            (text.startsWith(QStringLiteral("[Print] ")) || text.startsWith(QStringLiteral("[Pay] "))))
            s_current->m_lines << text;
        if (s_current && s_current->m_previous && type != QtDebugMsg)
            s_current->m_previous(type, context, text);
    }

    static inline ConsoleLines* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

/// A signed-in cashier with the sales menu, `tables` active tables and the program's window.
struct SalesRun
{
    ScreenFixture fixture;
    SalesMenu menu;
    QList<qint64> tables;
    RunningApp app;

    explicit SalesRun(QSize size = {1280, 800}, int tableCount = 3)
        : menu(SalesMenu::seed(fixture.db)), tables(SalesMenu::tables(fixture.db, tableCount)), app(size)
    {
        signInAs(app, QStringLiteral("noy"), kCashierPassword);
    }

    qint64 orderCount()
    {
        return fixture.db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders")).toLongLong();
    }
    QString message() { return app.messages().shown() ? app.messages().text() : QString(); }
    QString messageKind() { return app.messages().kind(); }
    QObject* screenModel() const
    {
        QQuickItem* screen = app.find(QStringLiteral("cashierScreen"));
        return screen ? screen->property("model").value<QObject*>() : nullptr;
    }
    QObject* cart() const
    {
        QObject* model = screenModel();
        return model ? model->property("cart").value<QObject*>() : nullptr;
    }
    void setVat(bool on)
    {
        ShopSettingsChanges changes;
        changes.vatEnabled = on;
        app.shopSettings().updateSettings(app.shopSettings().settings()->copyWith(changes));
    }
    void addToCart(const QString& nameLao, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            app.click(card(app, nameLao));
    }
};

} // namespace zolvo::testing
