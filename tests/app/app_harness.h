#pragma once

// A running copy of the program's window for screen tests: the real Main.qml on a real engine,
// over its own application context on the test's data folder, as start-up would build it.
// Destroying it and building another one is a restart.

#include "app_context.h"
#include "app_startup.h"
#include "db/database_helper.h"
#include "services/auth_service.h"
#include "services/shop_settings_service.h"
#include "utils/fonts.h"
#include "viewmodels/message_center.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace zolvo::testing {

/// Style and fonts as main() sets them up; call once from initTestCase.
inline void prepareScreens()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    registerEmbeddedFonts();
}

class RunningApp
{
public:
    explicit RunningApp(QSize size = {1280, 800}, AppContext::Options options = AppContext::Options())
        : m_context(std::make_unique<AppContext>(withDefaults(std::move(options)))),
          m_engine(std::make_unique<QQmlApplicationEngine>())
    {
        m_context->shopSettings().load();
        AppStartup::prepareEngine(*m_engine);
        AppContext::publish(*m_engine, m_context.get());
        // The test picks the window's size; the program itself opens maximised.
        m_engine->setInitialProperties({{QStringLiteral("startMaximized"), false}});
        m_engine->load(QUrl(AppStartup::kMainUrl));
        if (m_engine->rootObjects().isEmpty())
            return;
        m_window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
        // Watch the gate from before its first restore, which waits for the event loop.
        if (QQuickItem* gate = find(QStringLiteral("authWrapper"))) {
            m_firstPage = page();
            const QMetaObject* meta = gate->metaObject();
            m_pageChanges = std::make_unique<QSignalSpy>(
                gate, meta->property(meta->indexOfProperty("page")).notifySignal());
        }
        m_window->resize(size);
        m_window->requestActivate();
        m_loaded = QTest::qWaitForWindowExposed(m_window);
    }

    ~RunningApp() { m_engine.reset(); }

    bool loaded() const { return m_loaded; }
    /// The gate's page right after the window was built.
    QString firstPage() const { return m_firstPage; }
    /// How often the gate changed its page since then.
    int pageChanges() const { return m_pageChanges ? int(m_pageChanges->count()) : -1; }
    AppContext& context() { return *m_context; }
    AuthService& auth() { return m_context->auth(); }
    ShopSettingsService& shopSettings() { return m_context->shopSettings(); }
    MessageCenter& messages() { return m_context->messages(); }
    QQuickWindow* window() const { return m_window; }

    /// The first visible item with this object name, or null.
    QQuickItem* find(const QString& name) const
    {
        return m_window ? findIn(m_window->contentItem(), name) : nullptr;
    }

    /// The visible navigation entry with this caption inside the named bar or rail, or null.
    QQuickItem* navEntry(const QString& nav, const QString& caption) const
    {
        QQuickItem* bar = find(nav);
        if (!bar)
            return nullptr;
        QList<QQuickItem*> todo = bar->childItems();
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->inherits("QQuickAbstractButton") && item->property("caption").toString() == caption &&
                item->isVisible())
                return item;
            todo << item->childItems();
        }
        return nullptr;
    }

    /// Every visible text under an item, in tree order: what a person reads there.
    static QStringList visibleTexts(QQuickItem* item)
    {
        QStringList out;
        if (!item || !item->isVisible())
            return out;
        const QString text = item->property("text").toString();
        if (item->inherits("QQuickText") && !text.isEmpty())
            out << text;
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children)
            out << visibleTexts(child);
        return out;
    }

    /// The gate's current page: "firstRun", "waiting", "login", "owner" or "cashier".
    QString page() const
    {
        QQuickItem* gate = find(QStringLiteral("authWrapper"));
        return gate ? gate->property("page").toString() : QString();
    }

    /// Waits until the gate has finished restoring the remembered user.
    bool settle() const
    {
        return QTest::qWaitFor([this] { return page() != QLatin1String("waiting") && !page().isEmpty(); });
    }

    void click(const QString& name) const { click(find(name)); }
    void click(QQuickItem* item) const
    {
        QVERIFY2(item, "nothing to click");
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    /// Types both login fields and presses the sign-in button.
    void submitLogin(const QString& username, const QString& password) const
    {
        setText(QStringLiteral("usernameField"), username);
        setText(QStringLiteral("passwordField"), password);
        click(QStringLiteral("signInButton"));
    }
    /// Puts text into a field the way typing does (the field's own change handlers run).
    void setText(const QString& name, const QString& text) const
    {
        QQuickItem* field = find(name);
        QVERIFY2(field, qPrintable(name));
        field->setProperty("text", text);
    }
    QString text(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }

    /// Saves the window as <name>.png when ZOLVO_SCREENSHOT_DIR names a folder (for looking at
    /// the screens, e.g. under xvfb-run); does nothing otherwise.
    void shoot(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("ZOLVO_SCREENSHOT_DIR");
        if (folder.isEmpty() || !m_window)
            return;
        QTest::qWait(300); // let spinners and fades settle
        m_window->grabWindow().save(folder + u'/' + name + QStringLiteral(".png"));
    }

    void resize(QSize size) const
    {
        m_window->resize(size);
        QTest::qWait(50);
    }

    /// The accessible names of every visible control a person can use ("" where one is missing,
    /// followed by the control's class in brackets).
    QStringList accessibleNames() const
    {
        QStringList names;
        collectNames(m_window->contentItem(), names);
        return names;
    }

private:
    static AppContext::Options withDefaults(AppContext::Options options)
    {
        if (options.databasePath.isEmpty())
            options.databasePath = DatabaseHelper::defaultDbPath();
        options.lanAddress = QHostAddress(QHostAddress::LocalHost);
        return options;
    }

    static bool isShown(const QQuickItem* item) { return item->isVisible() && item->opacity() > 0; }

    static QQuickItem* findIn(QQuickItem* item, const QString& name)
    {
        if (!item || !isShown(item))
            return nullptr;
        if (item->objectName() == name)
            return item;
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children)
            if (QQuickItem* hit = findIn(child, name))
                return hit;
        return nullptr;
    }

    static void collectNames(QQuickItem* item, QStringList& names)
    {
        if (!item || !isShown(item))
            return;
        const bool usable = item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") ||
                            item->inherits("QQuickTextEdit");
        if (usable) {
            QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(item);
            const QString name = a11y ? a11y->text(QAccessible::Name).trimmed() : QString();
            names << (name.isEmpty() ? QStringLiteral("[%1 %2]").arg(
                                           QLatin1String(item->metaObject()->className()), item->objectName())
                                     : name);
        }
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children)
            collectNames(child, names);
    }

    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    bool m_loaded = false;
    QString m_firstPage;
    std::unique_ptr<QSignalSpy> m_pageChanges;
};

/// Waits until no dialog, menu or sheet is on screen any more, closing animations included (a
/// modal dialog on its way out still takes the clicks meant for the screen).
inline bool popupsGone(const RunningApp& app)
{
    return QTest::qWaitFor([&] {
        QList<QQuickItem*> todo{app.window()->contentItem()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->inherits("QQuickOverlay")) {
                const QList<QQuickItem*> children = item->childItems();
                for (QQuickItem* child : children)
                    if (child->isVisible() && child->inherits("QQuickPopupItem"))
                        return false;
                return true;
            }
            todo << item->childItems();
        }
        return true;
    });
}

} // namespace zolvo::testing
