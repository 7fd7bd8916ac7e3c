import QtQuick
import Zolvo
import QtQuick.Controls

// The sign-in gate: shows what the sign-in state calls for (the routing itself is decided in
// SignInGateViewModel), so signing in or out anywhere switches the window.
Item {
    id: gate
    objectName: "authWrapper"

    /// Opens the cashier shell over the gate (from the owner's back office).
    signal openCashierRequested()

    readonly property string page: gateModel.page

    SignInGateViewModel {
        id: gateModel
        context: App
    }
    FirstRunViewModel {
        id: firstRun
        context: App
        onDone: gateModel.firstRunDone()
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: gate.page === "firstRun" ? firstRunPage
                       : gate.page === "waiting" ? waitingPage
                       : gate.page === "owner" ? ownerPage
                       : gate.page === "cashier" ? cashierPage
                       : loginPage
    }

    Component {
        id: firstRunPage
        FirstRunScreen {
            viewModel: firstRun
        }
    }
    Component {
        id: waitingPage
        WaitingScreen {}
    }
    Component {
        id: loginPage
        LoginScreen {}
    }
    Component {
        id: ownerPage
        OwnerScreen {
            onOpenCashierRequested: gate.openCashierRequested()
        }
    }
    Component {
        id: cashierPage
        CashierMainScreen {}
    }
}
