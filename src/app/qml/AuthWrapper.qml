import QtQuick
import Zolvo
import QtQuick.Controls

// The sign-in gate: restores the remembered user once, then shows what the sign-in state calls
// for. It follows every change of AuthService, so signing in or out anywhere switches the window.
Item {
    id: gate
    objectName: "authWrapper"

    /// Opens the cashier shell over the gate (from the owner's back office).
    signal openCashierRequested()

    FirstRunViewModel {
        id: firstRun
    }

    // Read straight from the service in one expression: an intermediate binding could lag one
    // notification behind and flash the wrong screen (or sign a valid user out).
    readonly property string page: firstRun.needed ? "firstRun"
                                 : AuthService.isLoading ? "waiting"
                                 : !AuthService.signedIn ? "login"
                                 : AuthService.role === "owner" || AuthService.role === "cashier" ? AuthService.role
                                 : "login"

    // After the first frame, so the waiting screen is what the window shows meanwhile.
    Component.onCompleted: Qt.callLater(AuthService.checkAuth)

    // A role this program does not know gets the login screen and is signed out, so the
    // remembered user is forgotten.
    Connections {
        target: AuthService
        function onChanged() {
            if (AuthService.signedIn && AuthService.role !== "owner" && AuthService.role !== "cashier")
                Qt.callLater(AuthService.logout)
        }
    }

    Loader {
        id: loader
        anchors.fill: parent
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
