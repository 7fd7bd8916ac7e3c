import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// Opens the cashier's shift with the cash already in the drawer (0 is a valid start). The
// payment dialog asks for it before the first payment of a shift; the shift menu opens it too.
// Closing it without opening counts as cancelling.
Dialog {
    id: dialog
    objectName: "shiftOpenDialog"
    property bool started: false
    signal shiftOpened()
    signal cancelled()

    /// Opens the dialog when no shift is open; true when one already is.
    function askIfNeeded() {
        shift.refresh()
        if (shift.shiftOpen)
            return true
        open()
        return false
    }

    ShiftViewModel {
        id: shift
        context: App
    }

    title: qsTr("ເປີດກະ")
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, (parent ? parent.width : 440) - 32)
    closePolicy: Popup.CloseOnEscape
    onAboutToShow: {
        started = false
        shift.resetForm()
    }
    onOpened: amountField.forceActiveFocus()
    onClosed: if (!started) cancelled()

    function confirm() {
        if (!shift.openShift())
            return
        started = true
        close()
        shiftOpened()
    }

    contentItem: ColumnLayout {
        spacing: 10
        Label {
            Layout.fillWidth: true
            text: qsTr("ກະລຸນານັບເງິນໃນລິ້ນຊັກກ່ອນເລີ່ມຂາຍ")
            wrapMode: Text.Wrap
            color: Theme.textSoft
        }
        Label { text: qsTr("ເງິນເລີ່ມຕົ້ນ (ກີບ)"); font.bold: true }
        TextField {
            id: amountField
            objectName: "shiftStartingCashField"
            Layout.fillWidth: true
            placeholderText: qsTr("ໃສ່ 0 ຖ້າບໍ່ມີເງິນໃນລິ້ນຊັກ")
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            Accessible.name: qsTr("ເງິນເລີ່ມຕົ້ນ (ກີບ)")
            text: shift.amountText
            onTextChanged: if (text !== shift.amountText) shift.amountText = text
            onAccepted: dialog.confirm()
        }
        FieldError {
            objectName: "shiftOpenError"
            text: shift.formError
        }
    }

    footer: DialogButtonBox {
        SalesButton {
            objectName: "shiftOpenCancelButton"
            text: qsTr("ຍົກເລີກ")
            flat: true
            onClicked: dialog.close()
        }
        SalesButton {
            objectName: "shiftOpenConfirmButton"
            text: qsTr("ເປີດກະ")
            filled: true
            onClicked: dialog.confirm()
        }
    }
}
