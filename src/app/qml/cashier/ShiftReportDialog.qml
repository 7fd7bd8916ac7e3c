import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The shift's report: the X report at any moment (print, CSV), or with `closing` the close of the
// shift: the counted cash against what the drawer should hold, per method, then the Z report,
// printed at once and kept on screen with how the printout went.
Dialog {
    id: dialog
    objectName: closing ? "shiftCloseDialog" : "shiftReportDialog"
    required property ShiftViewModel shift
    property bool closing: false
    readonly property bool counting: closing && !shift.closed
    readonly property bool busy: shift.busy || shift.printing

    title: !closing ? qsTr("ລາຍງານ X") : shift.closed ? qsTr("ລາຍງານ Z — ປິດກະແລ້ວ") : qsTr("ປິດກະ")
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(560, (parent ? parent.width : 560) - 24)
    height: Math.min(implicitHeight, (parent ? parent.height : 800) - 24)
    closePolicy: busy ? Popup.NoAutoClose : Popup.CloseOnEscape
    onAboutToShow: shift.resetForm()
    onOpened: if (counting) countField.forceActiveFocus()

    contentItem: ScrollView {
        id: scroller
        implicitHeight: body.implicitHeight
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: body
            width: scroller.availableWidth
            spacing: 8

            Label {
                objectName: "shiftTitle"
                Layout.fillWidth: true
                text: dialog.shift.shiftText !== "" || dialog.shift.closed ? dialog.shift.shiftText : qsTr("ຍັງບໍ່ໄດ້ເປີດກະ")
                wrapMode: Text.Wrap
                color: Theme.textSoft
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: dialog.counting
                spacing: 4
                Label { text: qsTr("ເງິນທີ່ນັບໄດ້ໃນລິ້ນຊັກ (ກີບ)"); font.bold: true }
                TextField {
                    id: countField
                    objectName: "countedCashField"
                    Layout.fillWidth: true
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    Accessible.name: qsTr("ເງິນທີ່ນັບໄດ້ (ກີບ)")
                    enabled: !dialog.busy
                    text: dialog.shift.amountText
                    onTextChanged: if (text !== dialog.shift.amountText) dialog.shift.amountText = text
                    onAccepted: dialog.shift.closeShift()
                }
                FieldError {
                    objectName: "shiftCloseError"
                    text: dialog.shift.formError
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: figures.implicitHeight + 24
                radius: 10
                color: Theme.surfaceWarm
                ShiftFigures {
                    id: figures
                    anchors.fill: parent
                    anchors.margins: 12
                    shift: dialog.shift
                    counting: dialog.closing
                }
            }
            Label {
                objectName: "shiftPrintResult"
                Layout.fillWidth: true
                visible: text !== ""
                text: dialog.shift.printText
                wrapMode: Text.Wrap
                color: dialog.shift.printFailed ? Theme.warning : Theme.success
                font.bold: true
            }
        }
    }

    footer: Pane {
        padding: 16
        topPadding: 8
        background: Item {}
        RowLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8
            SalesButton {
                objectName: "shiftReportDismissButton"
                text: dialog.counting ? qsTr("ຍົກເລີກ") : qsTr("ຕົກລົງ")
                flat: true
                enabled: !dialog.busy
                onClicked: dialog.close()
            }
            Item { Layout.fillWidth: true }
            SalesButton {
                objectName: "shiftCsvButton"
                visible: !dialog.counting
                text: "CSV" // i18n: as is
                enabled: !dialog.busy && dialog.shift.expectedText !== ""
                onClicked: dialog.shift.requestExport()
            }
            SalesButton {
                objectName: "shiftPrintButton"
                visible: !dialog.counting
                text: dialog.shift.closed ? qsTr("ພິມອີກຄັ້ງ") : qsTr("ພິມ")
                filled: true
                enabled: !dialog.busy && dialog.shift.expectedText !== ""
                onClicked: dialog.shift.printReport()
            }
            SalesButton {
                objectName: "shiftCloseConfirmButton"
                visible: dialog.counting
                text: qsTr("ປິດກະ ແລະ ພິມລາຍງານ Z")
                filled: true
                tone: Theme.error
                enabled: !dialog.busy && dialog.shift.shiftOpen
                onClicked: dialog.shift.closeShift()
            }
        }
    }
}
