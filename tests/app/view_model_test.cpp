#include "app_context.h"
#include "app_fixture.h"
#include "services/auth_service.h"
#include "utils/await_task.h"
#include "utils/errors.h"
#include "viewmodels/busy_scope.h"
#include "viewmodels/message_center.h"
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
    int busyChanges = 0;
    bool touchedAfterWait = false;

    QCoro::Task<> run(bool fail)
    {
        BusyScope scope(this, [this](bool on) {
            busy = on;
            ++busyChanges;
        });
        QTimer timer;
        timer.start(10);
        co_await timer;
        if (!scope.alive())
            co_return;
        touchedAfterWait = true;
        if (fail)
            throw StateError(QStringLiteral("Exception: ບໍ່ສຳເລັດ"));
    }
};

} // namespace

class ViewModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void busyFlagClearsOnEveryWayOut_data();
    void busyFlagClearsOnEveryWayOut();
    void closedScreenDropsTheResult();
    void errorsReachTheMessageBar();
    void gateRoutesByRole_data();
    void gateRoutesByRole();
};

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
        awaitTask(model.run(fail));
    } catch (const StateError&) {
        threw = true;
    }
    QCOMPARE(threw, fail);
    QCOMPARE(model.busy, false);
    QCOMPARE(model.busyChanges, 2);
}

void ViewModelTest::closedScreenDropsTheResult()
{
    auto* model = new FlowModel;
    QCoro::Task<> flow = model->run(false);
    QVERIFY(model->busy);
    delete model; // the screen closes while the flow waits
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
        context.messages().showError(e.message());
    }
    QCOMPARE(context.messages().kind(), QStringLiteral("error"));
    QCOMPARE(context.messages().text(), QStringLiteral("ບໍ່ສຳເລັດ"));
}

void ViewModelTest::gateRoutesByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("staysSignedIn");
    QTest::addRow("owner") << "owner" << "owner" << true;
    QTest::addRow("cashier") << "cashier" << "cashier" << true;
    QTest::addRow("unknown role is signed out") << "manager" << "login" << false;
}

void ViewModelTest::gateRoutesByRole()
{
    QFETCH(QString, role);
    QFETCH(QString, page);
    QFETCH(bool, staysSignedIn);
    ScreenFixture fixture;
    // Only an older or hand-edited file can hold another role; the schema refuses it now.
    fixture.db.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    const qint64 id = fixture.addUser(QStringLiteral("who"), QStringLiteral("who-pass"), role, true);
    fixture.db.execute(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    fixture.db.execute(QStringLiteral("INSERT OR REPLACE INTO app_meta (key, value, updated_at) "
                                      "VALUES ('current_user_id', ?, '2025-01-01 00:00:00')"),
                       {QString::number(id)});
    AppContext context(AppContext::Options(fixture.folder.databasePath()));
    SignInGateViewModel gate;
    gate.setContext(&context);
    QCOMPARE(gate.page(), QStringLiteral("waiting"));
    QTRY_COMPARE(gate.page(), page);
    QTRY_COMPARE(context.auth().signedIn(), staysSignedIn);
    QCOMPARE(fixture.rememberedUserId().isNull(), !staysSignedIn);
}

QTEST_MAIN(ViewModelTest)
#include "view_model_test.moc"
