import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window

// The running program's root window: the sign-in gate, with screens opened over it through
// App.navigator (the cashier shell from the owner's back office, the order-taking screen, the
// table order dialog) and the message bar at the bottom.
ApplicationWindow {
    id: window
    title: "Zolvo Lite" // i18n: as is (the name)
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
    // Material writes button labels in capitals ("CANCEL"); labels read as written, in English as
    // in Lao (which has no capitals).
    font.capitalization: Font.MixedCase

    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondary
    Material.foreground: Theme.textStrong
    Material.background: Theme.background

    StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        initialItem: AuthWrapper {}
        Component.onCompleted: App.navigator.attach(stack)
    }

    /// The table order dialog on screen, if any.
    property Dialog tableOrderDialog: null

    // What screens ask the navigator for, opened on this window's stack.
    Connections {
        target: App.navigator
        function onOrderTakingRequested(tableId, tableNumber) { window.openOrderTaking(tableId, tableNumber) }
        function onTableOrderRequested(tableId, tableNumber, orderId) { window.openTableOrder(tableId, tableNumber, orderId) }
        function onCashierShellRequested() { stack.push(cashierOverOwner) }
        function onBackRequested() { if (stack.depth > 1) stack.pop() }
        function onPrinterSettingsRequested() {
            if (window.tableOrderDialog)
                window.tableOrderDialog.close()
            if (stack.depth > 1)
                stack.pop(null)
        }
    }

    /// The order-taking screen: for a table (table mode) or, with a null id, a walk-in sale.
    function openOrderTaking(tableId, tableNumber) {
        // By address rather than by type: the order-taking screen is its own module part, and the
        // screen under it must still work (the overview still shows the tables) should it fail to load.
        const page = stack.push(Qt.resolvedUrl("cashier/CashierScreen.qml"), { tableId: tableId, tableNumber: tableNumber })
        if (!page || page.closed === undefined) {
            App.messages.showError(qsTr("ເປີດໜ້າຮັບອໍເດີບໍ່ໄດ້: ໂປຣແກຣມຕິດຕັ້ງບໍ່ຄົບ ກະລຸນາຕິດຕັ້ງ Zolvo Lite ຄືນໃໝ່"))
            return
        }
        page.closed.connect(function() {
            if (stack.currentItem === page)
                stack.pop()
            App.navigator.reportReturned()
        })
    }

    /// An occupied table's pending order, over the screen on top.
    function openTableOrder(tableId, tableNumber, orderId) {
        const popup = tableOrderComponent.createObject(stack.currentItem)
        window.tableOrderDialog = popup
        popup.closed.connect(function() {
            if (window.tableOrderDialog === popup)
                window.tableOrderDialog = null
            // While the window itself is torn down the popup may already be gone.
            if (typeof popup.destroy === "function")
                popup.destroy()
            App.navigator.reportReturned()
        })
        popup.addItemsRequested.connect(function(id, number) { App.navigator.openTable(id, number) })
        popup.changeToHandBack.connect(function(changeText, warning) {
            tableChangeDialog.warning = warning
            tableChangeDialog.changeText = changeText
            tableChangeDialog.open()
        })
        popup.start(tableId, tableNumber)
    }

    Component {
        id: tableOrderComponent
        TableOrderDialog {}
    }
    /// The change of a table paid in cash; the table's dialog is gone by then.
    ChangeDialog {
        id: tableChangeDialog
        objectName: "tableChangeDialog"
    }

    // Signing out anywhere shows the login at once, whatever was opened over the gate (also while
    // a screen is still sliding in: the stack is emptied as soon as it can be).
    function backToGate() {
        if (App.auth.signedIn)
            return
        if (tableOrderDialog)
            tableOrderDialog.close()
        if (stack.depth > 1 && !stack.busy)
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
            onCloseRequested: App.navigator.back()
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

    // An owner's session locks after a while without input (the setting is on the settings page).
    IdleLockViewModel {
        id: idleLock
        objectName: "idleLock"
        context: App
        onSessionReplaced: {
            if (window.tableOrderDialog)
                window.tableOrderDialog.close()
            if (stack.depth > 1)
                stack.pop(null, StackView.Immediate)
        }
    }
    IdleLockScreen {
        lock: idleLock
    }

    FocusRing {
        parent: Overlay.overlay
    }
}
