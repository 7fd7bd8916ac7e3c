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

    readonly property bool knownRole: AuthService.role === "owner" || AuthService.role === "cashier"
    readonly property string page: firstRun.needed ? "firstRun"
                                 : AuthService.isLoading ? "waiting"
                                 : !AuthService.signedIn || !knownRole ? "login"
                                 : AuthService.role

    // After the first frame, so the waiting screen is what the window shows meanwhile.
    Component.onCompleted: Qt.callLater(AuthService.checkAuth)

    // A role this program does not know gets the login screen and is signed out, so the
    // remembered user is forgotten.
    onKnownRoleChanged: signOutUnknownRole()
    Connections {
        target: AuthService
        function onChanged() { gate.signOutUnknownRole() }
    }
    function signOutUnknownRole() {
        if (AuthService.signedIn && !knownRole)
            Qt.callLater(AuthService.logout)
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
