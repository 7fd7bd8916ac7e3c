import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The discount: an amount in kip or a percentage, typed as a plain number.
Dialog {
    id: dialog
    objectName: "discountDialog"
    property CashierScreenViewModel model
    property bool percent: false

    title: qsTr("ສ່ວນຫຼຸດ")
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(460, (parent ? parent.width : 460) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // Always the amount side and an empty field, whatever discount the cart holds.
    onAboutToShow: {
        percent = false
        valueField.text = ""
    }
    onOpened: valueField.forceActiveFocus()

    function confirm() {
        model.applyDiscount(valueField.text, percent)
        close()
    }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            SalesButton {
                objectName: "amountSideButton"
                Layout.fillWidth: true
                text: qsTr("ຈຳນວນ (ກີບ)")
                checkable: true
                checked: !dialog.percent
                filled: !dialog.percent
                onClicked: dialog.percent = false
            }
            SalesButton {
                objectName: "percentSideButton"
                Layout.fillWidth: true
                text: qsTr("ເປີເຊັນ (%)")
                checkable: true
                checked: dialog.percent
                filled: dialog.percent
                onClicked: dialog.percent = true
            }
        }
        RowLayout {
            Layout.fillWidth: true
            TextField {
                id: valueField
                objectName: "discountField"
                Layout.fillWidth: true
                placeholderText: dialog.percent ? qsTr("ເຊັ່ນ: 10") : qsTr("ເຊັ່ນ: 5000")
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Accessible.name: dialog.percent ? qsTr("ສ່ວນຫຼຸດ (%)") : qsTr("ສ່ວນຫຼຸດ (ກີບ)")
                onAccepted: dialog.confirm()
            }
            Label {
                text: dialog.percent ? "%" : qsTr("ກີບ")
                color: Theme.muted
            }
        }
    }

    footer: DialogButtonBox {
        SalesButton {
            objectName: "removeDiscountButton"
            text: qsTr("ລຶບສ່ວນຫຼຸດ")
            flat: true
            tone: Theme.error
            onClicked: {
                dialog.model.clearDiscount()
                dialog.close()
            }
        }
        SalesButton {
            objectName: "discountCancelButton"
            text: qsTr("ຍົກເລີກ")
            flat: true
            onClicked: dialog.close()
        }
        SalesButton {
            objectName: "discountConfirmButton"
            text: qsTr("ຢືນຢັນ")
            filled: true
            onClicked: dialog.confirm()
        }
    }
}
