/*
 * Checks QML widgets of the Zolvo module one at a time, each built inside a real window and driven
 * by clicks, key presses, property changes or messages. A window publishes the shared AppContext
 * to its own engine before the QML is created; the tests then find objects by objectName and read
 * the outcome from properties, signal spies or grabbed pixels. The context and its temporary
 * database are made once for the whole run, so state such as a shown message would carry over
 * between tests unless it is cleared after each one.
 */
#include "app_harness.h"
#include "test_env.h"
#include "viewmodels/message_center.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ZolvoPlugin)

using namespace zolvo;
using namespace zolvo::testing;

namespace {
// A window holding one widget of the module, built from a line of QML.
struct WidgetWindow
{
    // Declared before root, so it is destroyed after it: QML objects must not outlive the engine
    // that made them.
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    // Stays null when the named object is not a visual item. A Controls dialog is a popup, not an
    // item, so the dialog tests go through object() instead.
    QQuickItem* widget = nullptr;

    // The snippet must give its outermost object the objectName "widget", because that is the name
    // looked up here. The context is kept by pointer in the engine and has to outlive this window.
    WidgetWindow(const QByteArray& widgetQml, AppContext& context)
    {
        AppStartup::prepareEngine(engine);
        AppContext::publish(engine, &context);
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\nimport Zolvo\nApplicationWindow { width: 800; "
            "height: 600; visible: true\n" +
                widgetQml + "\n}",
            QUrl(QStringLiteral("qrc:/test/Harness.qml")));
        root.reset(component.create());
        if (!root)
            qWarning() << component.errors();
        if (auto* window = qobject_cast<QQuickWindow*>(root.get())) {
            // Waits until the window is really on screen, which simulated input and grabbed
            // pictures depend on.
            exposed = QTest::qWaitForWindowExposed(window);
            widget = qobject_cast<QQuickItem*>(object());
        }
    }
    bool exposed = false;
    QObject* object() const { return root->findChild<QObject*>(QStringLiteral("widget")); }
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(root.get()); }

    // Searches breadth first through the visual tree, starting as high as it can, because open
    // popups hang under the window's overlay and not under the object that declares them. Hidden
    // items are passed over, so a null result means either absent or not visible; the tests use it
    // for both.
    QQuickItem* find(const QString& name) const
    {
        QList<QQuickItem*> todo = {window()->contentItem()->parentItem()
                                       ? window()->contentItem()->parentItem()
                                       : window()->contentItem()};
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (item->objectName() == name && item->isVisible())
                return item;
            todo << item->childItems();
        }
        return nullptr;
    }
    // Clicks the middle of the item in window coordinates. A null item records a failure and
    // returns from this helper only; the calling test carries on.
    void click(QQuickItem* item) const
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
};
} // namespace

class SharedWidgetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test. The folder comes first because the context takes its
    // database path from it.
    void initTestCase()
    {
        prepareScreens();
        m_folder = std::make_unique<TempDataFolder>();
        m_context = std::make_unique<AppContext>(AppContext::Options(m_folder->databasePath()));
    }
    void cleanupTestCase()
    {
        // The context goes before the folder, so nothing is still using the database when its
        // folder is released.
        m_context.reset();
        m_folder.reset();
    }
    // Runs after every test and every data row, also after a failed one. The next message bar row
    // needs this, since it expects the bar to start hidden.
    void cleanup() { m_context->messages().dismiss(); }
    void messageBarKindsAndTimes_data();
    void messageBarKindsAndTimes();
    void newerMessageReplacesOlder();
    void confirmDeleteDialog_data();
    void confirmDeleteDialog();
    void formDialogCountsClosingAsCancel();
    void errorViewRetries();
    void busyButtonRefusesSecondTap();
    void iconDrawsLayersEvenOddAtItsSizeAndColour();

private:
    std::unique_ptr<TempDataFolder> m_folder;
    std::unique_ptr<AppContext> m_context;
};

void SharedWidgetsTest::messageBarKindsAndTimes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("ms");

    QTest::addRow("success") << "success"
                             << "ບັນທຶກແລ້ວ"
                             << "ບັນທຶກແລ້ວ" << 3000;
    QTest::addRow("warning") << "warning"
                             << "Exception: ພິມບໍ່ສຳເລັດ"
                             << "Exception: ພິມບໍ່ສຳເລັດ" << 5000;
    // Both prefixes have to go, so removing just the first is not enough. The warning row above
    // keeps its prefix: the stripping belongs to errors alone.
    QTest::addRow("error, prefix removed") << "error"
                                           << "Exception: Exception: ບໍ່ພົບ"
                                           << "ບໍ່ພົບ" << 4000;
}

void SharedWidgetsTest::messageBarKindsAndTimes()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, ms);
    WidgetWindow w(
        "MessageBar { objectName: \"widget\"; anchors.bottom: parent.bottom; width: parent.width }",
        *m_context);
    QVERIFY(w.widget);
    QVERIFY(!w.widget->isVisible());

    MessageCenter& center = m_context->messages();
    if (kind == QLatin1String("success"))
        center.showSuccess(text);
    else if (kind == QLatin1String("warning"))
        center.showWarning(text);
    else
        center.showError(text);
    // Checked without waiting: the bar has to appear as soon as the message is set.
    QVERIFY(w.widget->isVisible());
    QCOMPARE(w.widget->property("tone").value<QColor>(),
             QColor(kind == QLatin1String("success")   ? "#2E7D32"
                    : kind == QLatin1String("warning") ? "#EF6C00"
                                                       : "#C62828"));
    QCOMPARE(center.text(), shown);
    QCOMPARE(center.durationMs(), ms);
    // The limit is 3000 + 1000 = 4000 ms. The other kinds are checked by their duration value
    // only, which spares the run their 5 and 4 seconds.
    if (kind == QLatin1String("success")) // the shortest one is seen to go by itself
        QTRY_VERIFY_WITH_TIMEOUT(!w.widget->isVisible(), ms + 1000);
}

// Text, kind and duration must all change together: if the error's 4000 ms survived, the success
// message would stay too long. No window is needed, as the message center holds this state itself.
void SharedWidgetsTest::newerMessageReplacesOlder()
{
    MessageCenter& center = m_context->messages();
    center.showError(QStringLiteral("one"));
    center.showSuccess(QStringLiteral("two"));
    QCOMPARE(center.text(), QStringLiteral("two"));
    QCOMPARE(center.kind(), QStringLiteral("success"));
    QCOMPARE(center.durationMs(), 3000);
    center.dismiss();
}

// "how" is the objectName of the button to click, except for "escape", which stands for the key.
void SharedWidgetsTest::confirmDeleteDialog_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("confirmed");
    QTest::addRow("ລົບ") << "deleteButton" << true;
    QTest::addRow("ຍົກເລີກ") << "cancelButton" << false;
    QTest::addRow("Escape") << "escape" << false;
}

void SharedWidgetsTest::confirmDeleteDialog()
{
    QFETCH(QString, how);
    QFETCH(bool, confirmed);
    WidgetWindow w("ConfirmDeleteDialog { objectName: \"widget\"; message: \"ລົບ ກາເຟລາວ?\" }", *m_context);
    QObject* dialog = w.object();
    QVERIFY(dialog);
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("ຢືນຢັນລົບ"));
    // The dialog's type is known only to QML, so its signals are named by string here and its
    // methods are called by name below.
    QSignalSpy yes(dialog, SIGNAL(confirmed()));
    QSignalSpy no(dialog, SIGNAL(cancelled()));
    QMetaObject::invokeMethod(dialog, "open");
    // "opened" turns true only when the opening transition has ended, so the click lands on a
    // button that has stopped moving.
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(w.find(QStringLiteral("deleteButton"))->property("text").toString(), QStringLiteral("ລົບ"));
    if (how == QLatin1String("escape"))
        QTest::keyClick(w.window(), Qt::Key_Escape);
    else
        w.click(w.find(how));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Each way of closing gives exactly one signal. In the delete row, the closing that follows
    // the confirmation must not count as a cancel too.
    QCOMPARE(yes.count(), confirmed ? 1 : 0);
    QCOMPARE(no.count(), confirmed ? 0 : 1);
}

void SharedWidgetsTest::formDialogCountsClosingAsCancel()
{
    WidgetWindow w("FormDialog { objectName: \"widget\"; title: \"ໂຕະ\"; TextField { objectName: \"f\" } }",
                   *m_context);
    QObject* dialog = w.object();
    QVERIFY(dialog);
    QSignalSpy save(dialog, SIGNAL(saveRequested()));
    QSignalSpy cancel(dialog, SIGNAL(cancelled()));

    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(w.find(QStringLiteral("saveButton"))->property("text").toString(), QStringLiteral("ບັນທຶກ"));
    w.click(w.find(QStringLiteral("saveButton")));
    QCOMPARE(save.count(), 1);
    QVERIFY(dialog->property("visible").toBool()); // the caller decides when a save is done
    // Closing through finish must stay silent: the cancel count is still 0 afterwards.
    QMetaObject::invokeMethod(dialog, "finish");
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(cancel.count(), 0);

    // The same dialog is opened again with the same spies, so the one cancel counted below comes
    // from this round, and the earlier save must not suppress it.
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    w.click(w.find(QStringLiteral("cancelButton")));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(cancel.count(), 1);
}

void SharedWidgetsTest::errorViewRetries()
{
    WidgetWindow w("ErrorView { objectName: \"widget\"; anchors.fill: parent; message: \"ໂຫຼດບໍ່ໄດ້\" }",
                   *m_context);
    QVERIFY(w.widget);
    QSignalSpy retry(w.widget, SIGNAL(retryRequested()));
    QQuickItem* button = w.find(QStringLiteral("retryButton"));
    QCOMPARE(button->property("text").toString(), QStringLiteral("ລອງໃຫມ່"));
    w.click(button);
    QCOMPARE(retry.count(), 1);
}

void SharedWidgetsTest::busyButtonRefusesSecondTap()
{
    WidgetWindow w("BusyButton { objectName: \"widget\"; text: \"ຊຳລະເງິນ\"; property int taps: 0;"
                   " onClicked: { taps += 1; busy = true } }",
                   *m_context);
    QVERIFY(w.widget);
    w.click(w.widget);
    // The first click set busy in its own handler, so this one must not reach onClicked; otherwise
    // taps would be 2.
    w.click(w.widget);
    QCOMPARE(w.widget->property("taps").toInt(), 1);
    QVERIFY(w.find(QStringLiteral("busySpinner")));
    w.widget->setProperty("busy", false);
    QVERIFY(!w.find(QStringLiteral("busySpinner")));
}

// "eye" is an almond with a round hole and a pupil inside the hole, drawn as a second layer: the
// hole must stay open around the pupil. The frames of "dashboard" run the same way round as their
// outlines, so only even-odd filling leaves them open. The glyph follows size, colour and name.
void SharedWidgetsTest::iconDrawsLayersEvenOddAtItsSizeAndColour()
{
    WidgetWindow w(
        "Icon { objectName: \"widget\"; x: 100; y: 100; name: \"eye\"; size: 48; color: \"#d03020\" }",
        *m_context);
    QVERIFY(w.widget);
    QCOMPARE(w.widget->width(), 48.0);
    // A point of the 24-unit grid, on the window at the icon's current size.
    const auto at = [&w](const QImage& shot, qreal gx, qreal gy) {
        // At size 48 the scale is 2, so grid point (12, 6.5) is pixel (124, 113). At size 32 it is
        // 4/3, and (7, 8) becomes (109, 110) after truncation.
        const qreal scale = w.widget->width() / 24;
        return shot.pixelColor(int(100 + gx * scale), int(100 + gy * scale));
    };
    const QColor red(0xd0, 0x30, 0x20);
    QImage shot = w.window()->grabWindow();
    // Taken from the picture itself, at a spot outside the icon, which starts at 100, so the test
    // does not depend on the window's colour.
    const QColor background = shot.pixelColor(20, 20);
    QCOMPARE(at(shot, 12, 12), red);        // the pupil
    QCOMPARE(at(shot, 12, 6.5), red);       // the almond above the hole
    QCOMPARE(at(shot, 15, 12), background); // the hole around the pupil
    QCOMPARE(at(shot, 12, 2.5), background);

    w.widget->setProperty("name", QStringLiteral("dashboard"));
    w.widget->setProperty("size", 32);
    w.widget->setProperty("color", QColor(Qt::blue));
    QTRY_COMPARE(w.widget->width(), 32.0);
    shot = w.window()->grabWindow();
    QCOMPARE(at(shot, 4, 4), QColor(Qt::blue));                // a frame
    QCOMPARE(at(shot, 7, 8), background);                      // its opening
    QCOMPARE(at(shot, 14, 12), QColor(Qt::blue));              // another layer
    // Pixel (144, 124) lay inside the 48-unit icon, which reached 148, but is outside the 32-unit
    // one, which ends at 132.
    QCOMPARE(shot.pixelColor(100 + 44, 100 + 24), background); // nothing left of the larger glyph

    // An unknown name must clear the old drawing: this same point was blue a moment ago.
    w.widget->setProperty("name", QStringLiteral("no-such-glyph"));
    shot = w.window()->grabWindow();
    QCOMPARE(at(shot, 4, 4), background);
}

// The test class is declared in a source file, so its moc output has to be included after it for
// the program to link.
QTEST_MAIN(SharedWidgetsTest)
#include "shared_widgets_test.moc"
