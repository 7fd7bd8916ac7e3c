import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// Cash put into the drawer or taken out of it during the shift, with the amount and why.
Dialog {
    id: dialog
    objectName: paidIn ? "cashInDialog" : "cashOutDialog"
    required property ShiftViewModel shift
    /// True: "ເອົາເງິນເຂົ້າ"; false: "ເອົາເງິນອອກ".
    property bool paidIn: true

    title: paidIn ? qsTr("ເອົາເງິນເຂົ້າ") : qsTr("ເອົາເງິນອອກ")
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(460, (parent ? parent.width : 460) - 32)
    closePolicy: Popup.CloseOnEscape
    onAboutToShow: shift.resetForm()
    onOpened: amountField.forceActiveFocus()

    function confirm() {
        if (paidIn ? shift.payIn() : shift.payOut())
            close()
    }

    contentItem: ColumnLayout {
        spacing: 8
        Label {
            Layout.fillWidth: true
            visible: dialog.shift.shiftText !== ""
            text: dialog.shift.shiftText + qsTr(" · ເງິນທີ່ຄວນມີ ") + dialog.shift.expectedText
            wrapMode: Text.Wrap
            color: Theme.textSoft
            font.pixelSize: Theme.fontCaption
        }
        Label { text: qsTr("ຈຳນວນເງິນ (ກີບ)"); font.bold: true }
        TextField {
            id: amountField
            objectName: "movementAmountField"
            Layout.fillWidth: true
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            Accessible.name: qsTr("ຈຳນວນເງິນ (ກີບ)")
            text: dialog.shift.amountText
            onTextChanged: if (text !== dialog.shift.amountText) dialog.shift.amountText = text
            onAccepted: reasonField.forceActiveFocus()
        }
        Label { text: qsTr("ເຫດຜົນ"); font.bold: true }
        TextField {
            id: reasonField
            objectName: "movementReasonField"
            Layout.fillWidth: true
            placeholderText: dialog.paidIn ? qsTr("ເຊັ່ນ: ເງິນຍ່ອຍ") : qsTr("ເຊັ່ນ: ຊື້ນ້ຳກ້ອນ")
            Accessible.name: qsTr("ເຫດຜົນ")
            text: dialog.shift.reasonText
            onTextChanged: if (text !== dialog.shift.reasonText) dialog.shift.reasonText = text
            onAccepted: dialog.confirm()
        }
        FieldError {
            objectName: "movementError"
            text: dialog.shift.formError
        }
    }

    footer: DialogButtonBox {
        SalesButton {
            objectName: "movementCancelButton"
            text: qsTr("ຍົກເລີກ")
            flat: true
            onClicked: dialog.close()
        }
        SalesButton {
            objectName: "movementConfirmButton"
            text: qsTr("ບັນທຶກ")
            filled: true
            onClicked: dialog.confirm()
        }
    }
}
