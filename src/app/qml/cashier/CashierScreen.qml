import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The order-taking screen: the menu on one side, the cart on the other. With a table id it adds
// items to that table and sends them to the kitchen; without one it sells at once (walk-in).
// It closes itself from the StackView it was pushed on, after telling its opener through closed().
Page {
    id: screen
    objectName: "cashierScreen"

    /// The dining table's id; null or undefined opens the walk-in screen.
    property var tableId
    /// The table's number as shown; the id stands in when it is empty.
    property string tableNumber
    /// Emitted once when the screen closes; orderSent tells whether an order went to the kitchen.
    signal closed(bool orderSent)

    property bool closing: false
    readonly property bool sideBySide: body.width > 700

    function close(orderSent) {
        if (closing)
            return
        closing = true
        closed(orderSent)
        // The opener may already have removed the screen on closed().
        const view = screen.StackView.view
        if (view && view.currentItem === screen)
            view.pop()
    }

    CashierScreenViewModel {
        id: vm
        context: App
        tableId: screen.tableId === undefined ? null : screen.tableId
        tableNumber: screen.tableNumber
        onCloseRequested: orderSent => screen.close(orderSent)
    }
    readonly property CashierScreenViewModel model: vm

    header: ScreenHeader {
        showBack: true
        title: vm.title
        titleSize: Theme.fontTitle
        subtitle: vm.userName
        subtitleName: "screenUser"
        // Lines not yet sent or paid would be lost: ask first.
        onBackRequested: cartPanel.hasLines ? discardDialog.open() : screen.close(false)

        IconButton {
            objectName: "refreshButton"
            implicitWidth: 48
            implicitHeight: 48
            focusPolicy: Qt.StrongFocus
            iconName: "refresh"
            iconColor: Theme.textOnPrimary
            tip: qsTr("ໂຫລດໃໝ່")
            onClicked: vm.loadMenu()
        }
        ShiftButton {
            visible: !vm.tableMode
        }
        IconButton {
            objectName: "logoutButton"
            visible: !vm.tableMode
            implicitWidth: 48
            implicitHeight: 48
            focusPolicy: Qt.StrongFocus
            iconName: "logout"
            iconColor: Theme.textOnPrimary
            tip: qsTr("ອອກຈາກລະບົບ")
            onClicked: logoutDialog.open()
        }
    }

    Item {
        id: body
        anchors.fill: parent

        ErrorView {
            anchors.fill: parent
            visible: vm.showError
            message: vm.errorText
            onRetryRequested: vm.loadMenu()
        }

        // Side by side the menu takes 7 shares of the width and the cart 3; stacked, the menu
        // takes 5 shares of the height and the cart 3. A one-pixel divider sits between them.
        Item {
            objectName: "salesLayout"
            anchors.fill: parent
            visible: !vm.showError

            MenuGrid {
                id: menuGrid
                model: vm
                x: 0
                y: 0
                width: screen.sideBySide ? Math.round((parent.width - 1) * 0.7) : parent.width
                height: screen.sideBySide ? parent.height : Math.round((parent.height - 1) * 5 / 8)
            }
            Rectangle {
                objectName: "salesDivider"
                x: screen.sideBySide ? menuGrid.width : 0
                y: screen.sideBySide ? 0 : menuGrid.height
                width: screen.sideBySide ? 1 : parent.width
                height: screen.sideBySide ? parent.height : 1
                color: Theme.lineWarm
            }
            CartPanel {
                id: cartPanel
                model: vm
                x: screen.sideBySide ? menuGrid.width + 1 : 0
                y: screen.sideBySide ? 0 : menuGrid.height + 1
                width: screen.sideBySide ? parent.width - x : parent.width
                height: screen.sideBySide ? parent.height : parent.height - y
                onPayRequested: paymentDialog.open()
            }
        }
    }

    PaymentDialog {
        id: paymentDialog
        model: vm.payment
    }
    ChangeDialog {
        id: changeDialog
    }
    // The next sale has begun: the change of the last one has been handed back.
    Connections {
        target: cartPanel
        function onHasLinesChanged() { if (cartPanel.hasLines) changeDialog.close() }
    }
    Connections {
        target: vm.payment
        function onChangeDialogRequested(change, warning) {
            changeDialog.warning = warning
            changeDialog.changeText = vm.currency(change)
            changeDialog.open()
        }
    }
    SalesConfirmDialog {
        id: discardDialog
        objectName: "discardCartDialog"
        title: qsTr("ອອກຈາກໜ້ານີ້")
        message: qsTr("ລາຍການໃນຕະກ້າຍັງບໍ່ໄດ້ສົ່ງ ຫຼື ຊຳລະ. ອອກ ແລະ ຖິ້ມລາຍການບໍ?")
        actionText: qsTr("ຖິ້ມລາຍການ")
        onConfirmed: screen.close(false)
    }
    SalesConfirmDialog {
        id: logoutDialog
        objectName: "logoutDialog"
        title: qsTr("ອອກຈາກລະບົບ")
        message: qsTr("ທ່ານຕ້ອງການອອກຈາກລະບົບບໍ?")
        actionText: qsTr("ອອກ")
        onConfirmed: App.signOut()
    }
}
