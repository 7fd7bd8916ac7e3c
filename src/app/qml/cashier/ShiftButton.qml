import QtQuick
import Zolvo
import QtQuick.Controls

// The shift menu of the cashier's screens: open the shift, or while one is open, cash in and
// out, the X report and the close. Every dialog of a shift lives here.
IconButton {
    id: button
    objectName: "shiftButton"
    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    iconName: "money"
    iconColor: Theme.textOnPrimary
    tip: qsTr("ກະ")
    // The tip would cover the menu's title while the pointer rests here.
    ToolTip.visible: hovered && !menu.visible
    onClicked: {
        shiftModel.refresh()
        menu.open()
    }

    ShiftViewModel {
        id: shiftModel
        context: App
    }

    Menu {
        id: menu
        objectName: "shiftMenu"
        y: button.height
        MenuItem {
            objectName: "shiftMenuTitle"
            enabled: false
            text: shiftModel.shiftOpen ? shiftModel.shiftText : qsTr("ຍັງບໍ່ໄດ້ເປີດກະ")
        }
        MenuSeparator {}
        MenuItem {
            objectName: "shiftOpenItem"
            visible: !shiftModel.shiftOpen
            height: visible ? implicitHeight : 0
            text: qsTr("ເປີດກະ")
            onTriggered: openDialog.open()
        }
        MenuItem {
            objectName: "cashInItem"
            visible: shiftModel.shiftOpen
            height: visible ? implicitHeight : 0
            text: qsTr("ເອົາເງິນເຂົ້າ")
            onTriggered: { movementDialog.paidIn = true; movementDialog.open() }
        }
        MenuItem {
            objectName: "cashOutItem"
            visible: shiftModel.shiftOpen
            height: visible ? implicitHeight : 0
            text: qsTr("ເອົາເງິນອອກ")
            onTriggered: { movementDialog.paidIn = false; movementDialog.open() }
        }
        MenuItem {
            objectName: "xReportItem"
            visible: shiftModel.shiftOpen
            height: visible ? implicitHeight : 0
            text: qsTr("ລາຍງານ X")
            onTriggered: xDialog.open()
        }
        MenuItem {
            objectName: "closeShiftItem"
            visible: shiftModel.shiftOpen
            height: visible ? implicitHeight : 0
            text: qsTr("ປິດກະ")
            onTriggered: closeDialog.open()
        }
    }

    ShiftOpenDialog {
        id: openDialog
        onShiftOpened: shiftModel.refresh()
    }
    CashMovementDialog {
        id: movementDialog
        shift: shiftModel
    }
    ShiftReportDialog {
        id: xDialog
        shift: shiftModel
    }
    ShiftReportDialog {
        id: closeDialog
        shift: shiftModel
        closing: true
        onClosed: shiftModel.resetForm()
    }
    CsvSaveDialogs {
        model: shiftModel
    }
}
