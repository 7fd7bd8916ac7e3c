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
    // Never larger than the screen it opens on.
    width: Math.min(1280, Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth : 1280)
    height: Math.min(800, Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight : 800)
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    font.family: Theme.fontFamily

    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondary
    Material.foreground: "#212121"
    Material.background: Theme.background

    StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        initialItem: AuthWrapper {
            onOpenCashierRequested: stack.push(cashierOverOwner)
        }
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
}
