#pragma once

// Screen tests of the back-office pages: the real window, signed in as the owner, with one page
// opened over it, and ways to find controls by what a person sees.

#include "app_harness.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <functional>

namespace zolvo::testing {

/// Signs the owner in and opens the page (a file under the module's owner folder) on top.
inline bool openOwnerPage(RunningApp& app, const QString& file, const QString& pageName)
{
    if (!app.settle())
        return false;
    app.submitLogin(QStringLiteral("owner"), kOwnerPassword);
    if (!QTest::qWaitFor([&] { return app.page() == QLatin1String("owner"); }))
        return false;
    QQuickItem* stack = app.find(QStringLiteral("rootStack"));
    if (!stack)
        return false;
    QQmlExpression push(qmlContext(stack), stack,
                        QStringLiteral("push(\"qrc:/qt/qml/Zolvo/owner/%1\")").arg(file));
    push.evaluate();
    if (push.hasError())
        qWarning() << push.error().toString();
    if (!QTest::qWaitFor([&] { return app.find(pageName) != nullptr; }))
        return false;
    QTest::qWait(600); // the page slides in; clicks during the slide land elsewhere
    return true;
}

/// Every visible item under root that satisfies the test, in tree order.
inline QList<QQuickItem*> itemsWhere(QQuickItem* root, const std::function<bool(QQuickItem*)>& test)
{
    QList<QQuickItem*> hits;
    if (!root || !root->isVisible() || root->opacity() <= 0)
        return hits;
    if (test(root))
        hits << root;
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children)
        hits << itemsWhere(child, test);
    return hits;
}

/// The first visible control whose accessible name is exactly this.
inline QQuickItem* control(const RunningApp& app, const QString& accessibleName)
{
    const QList<QQuickItem*> hits = itemsWhere(app.window()->contentItem(), [&](QQuickItem* item) {
        if (!item->inherits("QQuickControl"))
            return false;
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(item);
        return a11y && a11y->text(QAccessible::Name) == accessibleName;
    });
    return hits.value(0);
}

/// True when some visible text shows exactly this.
inline bool showsText(const RunningApp& app, const QString& text)
{
    return !itemsWhere(app.window()->contentItem(), [&](QQuickItem* item) {
                return item->inherits("QQuickText") && item->property("text").toString() == text;
            }).isEmpty();
}

/// The visible items with this object name.
inline QList<QQuickItem*> allNamed(const RunningApp& app, const QString& name)
{
    return itemsWhere(app.window()->contentItem(),
                      [&](QQuickItem* item) { return item->objectName() == name; });
}

/// The message bar's text, or "" when it is hidden.
inline QString messageShown(const RunningApp& app)
{
    QQuickItem* bar = app.find(QStringLiteral("messageBar"));
    return bar ? app.text(QStringLiteral("messageText")) : QString();
}

/// The accessible names of the page's usable controls that have none.
inline QStringList unnamedControls(const RunningApp& app)
{
    QStringList missing;
    for (const QString& name : app.accessibleNames())
        if (name.startsWith(u'['))
            missing << name;
    return missing;
}

} // namespace zolvo::testing
