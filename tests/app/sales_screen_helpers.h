#pragma once

// Driving the order-taking screen from outside: a seeded menu and tables, opening the screen the
// way the table overview does, and finding controls by what a person sees or hears.

#include "app_fixture.h"
#include "app_harness.h"
#include "services/menu_service.h"
#include "services/tables_service.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlExpression>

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
        m.tea = QString::number(menu.createItem(drinks, std::nullopt, QStringLiteral("Tea"), QStringLiteral("ຊາ"),
                                                QStringLiteral("counter"), 12500));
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
    const QString args = tableId ? QStringLiteral("{tableId: %1, tableNumber: \"%2\"}").arg(*tableId).arg(tableNumber)
                                 : QStringLiteral("{}");
    QQmlExpression push(qmlContext(stack), stack,
                        QStringLiteral("push(\"qrc:/qt/qml/Zolvo/cashier/CashierScreen.qml\", %1, StackView.Immediate)")
                            .arg(args));
    push.evaluate();
    if (push.hasError())
        qWarning() << push.error();
    QQuickItem* screen = nullptr;
    (void)QTest::qWaitFor([&] { return (screen = app.find(QStringLiteral("cashierScreen"))) != nullptr; });
    (void)QTest::qWaitFor([&] { return !screen || !screen->property("model").value<QObject*>()->property("loading").toBool(); });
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

} // namespace zolvo::testing
