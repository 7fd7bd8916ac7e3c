import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window

// The running program's root window: the sign-in gate, with screens opened over it (the cashier
// shell from the owner's back office) and the message bar at the bottom.
ApplicationWindow {
    id: window
    title: "Zolvo Lite"
    /// The counter PC runs the program full size: it opens maximised, so the window fits the
    /// screen's available area whatever its size (tests switch this off to pick their own size).
    property bool startMaximized: true
    // The size it has when un-maximised: never larger than the screen's available area.
    width: Math.min(1280, Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth : 1280)
    height: Math.min(800, Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight : 800)
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    Component.onCompleted: if (startMaximized) showMaximized()
    font.family: Theme.fontFamily

    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondary
    Material.foreground: Theme.textStrong
    Material.background: Theme.background

    StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        initialItem: AuthWrapper {
            onOpenCashierRequested: stack.push(cashierOverOwner)
        }
    }

    // Signing out anywhere shows the login at once, whatever was opened over the gate (also while
    // a screen is still sliding in: the stack is emptied as soon as it can be).
    function backToGate() {
        if (!App.auth.signedIn && stack.depth > 1 && !stack.busy)
            stack.pop(null, StackView.Immediate)
    }
    Connections {
        target: App.auth
        function onChanged() { window.backToGate() }
    }
    Connections {
        target: stack
        function onBusyChanged() { window.backToGate() }
    }

    Component {
        id: cashierOverOwner
        CashierMainScreen {
            openedOnTop: true
            onCloseRequested: stack.pop()
        }
    }

    MessageBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        z: 100
    }

    ButtonKeys {}

    FocusRing {
        parent: Overlay.overlay
    }
}
