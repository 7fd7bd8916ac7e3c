/*
 * Runs the view-model layer without loading a window: the base's state flags, the busy scope
 * around a waiting coroutine, the navigator's requests, the message bar and the sign-in gate. Two
 * small models stand in for screens; one waits on a timer and can fail, the other makes the
 * protected setters reachable. Where an application context is needed, it is opened on a fixture's
 * database file, so the gate test can plant a remembered user there first and then watch the gate
 * leave its waiting page.
 */
#include "app_context.h"
#include "app_fixture.h"
#include "services/auth_service.h"
#include "utils/await_task.h"
#include "utils/errors.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/message_center.h"
#include "viewmodels/navigator.h"
#include "viewmodels/sign_in_gate_view_model.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace zolvo;
using namespace zolvo::testing;

namespace {

// A view-model with one waiting flow, to see the busy flag and the closed-screen check at work.
class FlowModel : public ViewModel
{
public:
    bool busy = false;
    // Counts calls of the busy callback, so a flag that is set twice or never cleared shows up
    // even when its final value looks right.
    int busyChanges = 0;
    bool touchedAfterWait = false;

    // The body runs at once up to the first co_await, so `busy` is already true when the caller
    // gets the task back. With `fail` set it throws after the wait, which sends the exception
    // through the scope's cleanup and on to whoever awaits the task.
    QCoro::Task<> run(bool fail)
    {
        // The callback writes to members through `this`, so it must not be called once the model
        // has been destroyed.
        BusyScope scope(this, [this](bool on) {
            busy = on;
            ++busyChanges;
        });
        QTimer timer;
        timer.start(10);
        co_await timer;
        // The model can be deleted during the wait. The scope and the timer live in the
        // coroutine's own frame and can still be used then, but no member may be touched before
        // this check.
        if (!scope.alive())
            co_return;
        touchedAfterWait = true;
        if (fail)
            throw StateError(QStringLiteral("Exception: ບໍ່ສຳເລັດ"));
    }
};

// Opens the base's state setters to the test.
class StateModel : public ViewModel
{
public:
    using ViewModel::setBusy;
    using ViewModel::setErrorText;
    using ViewModel::setLoading;
};

} // namespace

class ViewModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stateFlagsSignalOncePerChange_data();
    void stateFlagsSignalOncePerChange();
    void navigatorNeedsARegisteredStack();
    void busyFlagClearsOnEveryWayOut_data();
    void busyFlagClearsOnEveryWayOut();
    void closedScreenDropsTheResult();
    void errorsReachTheMessageBar();
    void gateRoutesByRole_data();
    void gateRoutesByRole();
};

// The property name does double duty: it finds the property in the meta-object and picks the
// setter in the test body, where a name other than "loading" or "busy" falls through to the error
// text.
void ViewModelTest::stateFlagsSignalOncePerChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<QVariant>("changed");
    QTest::addRow("loading") << QByteArray("loading") << QVariant(false) << QVariant(true);
    QTest::addRow("errorText") << QByteArray("errorText") << QVariant(QString())
                               << QVariant(QStringLiteral("ຜິດພາດ"));
    QTest::addRow("busy") << QByteArray("busy") << QVariant(false) << QVariant(true);
}

void ViewModelTest::stateFlagsSignalOncePerChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, changed);
    StateModel model;
    // An unknown name gives index -1 and so an invalid property, which the next check catches
    // before anything is read from it.
    const QMetaProperty meta = model.metaObject()->property(model.metaObject()->indexOfProperty(property));
    QVERIFY(meta.isValid());
    QVERIFY(!meta.isWritable()); // only the view-model itself sets them
    QCOMPARE(meta.read(&model), initial);
    QSignalSpy spy(&model, meta.notifySignal());

    const auto set = [&](const QVariant& value) {
        if (property == "loading")
            model.setLoading(value.toBool());
        else if (property == "busy")
            model.setBusy(value.toBool());
        else
            model.setErrorText(value.toString());
    };
    set(initial); // no change, no signal
    QCOMPARE(spy.count(), 0);
    set(changed);
    set(changed);
    // Setting `changed` twice adds one signal, and going back to `initial` adds the second: 0, 1,
    // 2 over the four calls.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(meta.read(&model), changed);
    set(initial);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(meta.read(&model), initial);
}

void ViewModelTest::navigatorNeedsARegisteredStack()
{
    Navigator navigator;
    QSignalSpy opened(&navigator, &Navigator::orderTakingRequested);
    QSignalSpy dialogs(&navigator, &Navigator::tableOrderRequested);
    QSignalSpy attached(&navigator, &Navigator::attachedChanged);

    navigator.openWalkIn(); // no window yet: dropped, not queued for a later one
    QCOMPARE(opened.count(), 0);

    // A bare QObject will do as the stack here; the test owns it and deletes it below to play the
    // window going away.
    auto* stack = new QObject;
    navigator.attach(stack);
    QVERIFY(navigator.attached());
    navigator.openTable(7, QStringLiteral("7"));
    navigator.openWalkIn();
    navigator.openTableOrder(7, QStringLiteral("7"), 42);
    // openTable and openWalkIn share one signal, while openTableOrder has its own, so three calls
    // give two here and one in `dialogs`.
    QCOMPARE(opened.count(), 2);
    QCOMPARE(opened.at(0).at(0), QVariant(7));
    QCOMPARE(opened.at(0).at(1).toString(), QStringLiteral("7"));
    QVERIFY(opened.at(1).at(0).isNull()); // walk-in: no table
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.at(0).at(2), QVariant(42));

    delete stack; // the window is gone: requests are dropped again
    QVERIFY(!navigator.attached());
    // One change for attaching and one for the stack's deletion; requests made while nothing was
    // attached add none.
    QCOMPARE(attached.count(), 2);
    navigator.openTable(7, QStringLiteral("7"));
    QCOMPARE(opened.count(), 2);
}

void ViewModelTest::busyFlagClearsOnEveryWayOut_data()
{
    QTest::addColumn<bool>("fail");
    QTest::addRow("normal end") << false;
    QTest::addRow("exception") << true;
}

void ViewModelTest::busyFlagClearsOnEveryWayOut()
{
    QFETCH(bool, fail);
    FlowModel model;
    bool threw = false;
    try {
        // An exception thrown inside the coroutine comes out here, in the awaiting code, and not
        // at the call to run().
        awaitTask(model.run(fail));
    } catch (const StateError&) {
        threw = true;
    }
    QCOMPARE(threw, fail);
    QCOMPARE(model.busy, false);
    // Once on and once off, whether the flow ended normally or by the exception.
    QCOMPARE(model.busyChanges, 2);
}

void ViewModelTest::closedScreenDropsTheResult()
{
    auto* model = new FlowModel;
    QCoro::Task<> flow = model->run(false);
    QVERIFY(model->busy);
    delete model; // the screen closes while the flow waits
    // The task can only be moved, not copied. Awaiting it lets the timer fire and the coroutine
    // run to its end after the model is gone.
    awaitTask(std::move(flow));
    // Nothing touched the deleted object: ASan/valgrind would see it; the flow simply ended.
}

void ViewModelTest::errorsReachTheMessageBar()
{
    ScreenFixture fixture;
    AppContext context(AppContext::Options(fixture.folder.databasePath()));
    FlowModel model;
    model.setContext(&context);
    try {
        awaitTask(model.run(true));
    } catch (const StateError& e) {
        // The test does the catching and forwarding itself; the flow only throws.
        context.messages().showError(e.message());
    }
    QCOMPARE(context.messages().kind(), QStringLiteral("error"));
    QCOMPARE(context.messages().messageKind(), MessageCenter::Kind::Error);
    // The error was thrown with an "Exception: " prefix, which must be gone by the time the
    // cashier reads it.
    QCOMPARE(context.messages().text(), QStringLiteral("ບໍ່ສຳເລັດ"));
}

void ViewModelTest::gateRoutesByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("page");
    QTest::addColumn<SignInGateViewModel::Page>("current");
    QTest::addColumn<bool>("staysSignedIn");
    QTest::addRow("owner") << "owner"
                           << "owner" << SignInGateViewModel::Page::Owner << true;
    QTest::addRow("cashier") << "cashier"
                             << "cashier" << SignInGateViewModel::Page::Cashier << true;
    QTest::addRow("unknown role is signed out") << "manager"
                                                << "login" << SignInGateViewModel::Page::Login << false;
}

void ViewModelTest::gateRoutesByRole()
{
    QFETCH(QString, role);
    QFETCH(QString, page);
    QFETCH(SignInGateViewModel::Page, current);
    QFETCH(bool, staysSignedIn);
    ScreenFixture fixture;
    // Only an older or hand-edited file can hold another role; the schema refuses it now.
    fixture.db.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    // The id is written below as the remembered user before the context exists, so the gate meets
    // a stored sign-in and no login takes place.
    const qint64 id = fixture.addUser(QStringLiteral("who"), QStringLiteral("who-pass"), role, true);
    fixture.db.execute(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    fixture.db.execute(QStringLiteral("INSERT OR REPLACE INTO app_meta (key, value, updated_at) "
                                      "VALUES ('current_user_id', ?, '2025-01-01 00:00:00')"),
                       {QString::number(id)});
    AppContext context(AppContext::Options(fixture.folder.databasePath()));
    SignInGateViewModel gate;
    gate.setContext(&context);
    // Giving the gate its context does not route at once. The page changes later, from the event
    // loop, which is why the next check polls.
    QCOMPARE(gate.current(), SignInGateViewModel::Page::Waiting);
    QCOMPARE(gate.page(), QStringLiteral("waiting"));
    QTRY_COMPARE(gate.page(), page);
    QCOMPARE(gate.current(), current);
    QTRY_COMPARE(context.auth().signedIn(), staysSignedIn);
    // For the unknown role the stored id must go as well, or the next start would meet the same
    // user again.
    QCOMPARE(fixture.rememberedUserId().isNull(), !staysSignedIn);
}

QTEST_MAIN(ViewModelTest)
#include "view_model_test.moc"
