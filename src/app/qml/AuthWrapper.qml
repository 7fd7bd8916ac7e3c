import QtQuick
import Zolvo
import QtQuick.Controls

// The sign-in gate: shows what the sign-in state calls for (the routing itself is decided in
// SignInGateViewModel), so signing in or out anywhere switches the window.
Item {
    id: gate
    objectName: "authWrapper"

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
        sourceComponent: gateModel.current === SignInGateViewModel.Page.FirstRun ? firstRunPage
                       : gateModel.current === SignInGateViewModel.Page.Waiting ? waitingPage
                       : gateModel.current === SignInGateViewModel.Page.Owner ? ownerPage
                       : gateModel.current === SignInGateViewModel.Page.Cashier ? cashierPage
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
        OwnerScreen {}
    }
    Component {
        id: cashierPage
        CashierMainScreen {}
    }
}
