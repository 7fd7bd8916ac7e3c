import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// One order of the sales report: its lines (cancelled ones struck through and greyed) and its
// stored subtotal, discount and total.
Dialog {
    id: dialog
    objectName: "orderDetailDialog"
    required property CashierReportViewModel report

    title: report.detailTitle
    modal: true
    anchors.centerIn: parent
    width: Math.min(480 + leftPadding + rightPadding, parent.width - 24)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: closeButton.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        ListView {
            id: lines
            objectName: "detailLines"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 300)
            clip: true
            model: dialog.report.detailLines
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: line
                required property string title
                required property string subtitle
                required property string amountText
                required property bool cancelled
                objectName: "detailLine"
                width: lines.width
                implicitHeight: row.implicitHeight + 12
                opacity: cancelled ? 0.45 : 1
                Accessible.role: Accessible.ListItem
                Accessible.name: title + ", " + subtitle + ", " + amountText + (cancelled ? qsTr(", ຍົກເລີກ") : "")

                RowLayout {
                    id: row
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            objectName: "lineTitle"
                            text: line.title
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontMedium
                            font.strikeout: line.cancelled
                            color: line.cancelled ? Theme.muted : Theme.textStrong
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                        }
                        Label {
                            text: line.subtitle
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontCaption
                            color: Theme.muted
                        }
                    }
                    Label {
                        text: line.amountText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontMedium
                        color: line.cancelled ? Theme.muted : Theme.textStrong
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.lineWarm
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            rowSpacing: 4
            Label { text: qsTr("ລວມຍ່ອຍ"); font.family: Theme.fontFamily; Layout.fillWidth: true }
            Label { objectName: "detailSubtotal"; text: dialog.report.detailSubtotalText; font.family: Theme.fontFamily }
            Label { text: qsTr("ສ່ວນຫຼຸດ"); font.family: Theme.fontFamily; Layout.fillWidth: true }
            Label {
                objectName: "detailDiscount"
                text: dialog.report.detailDiscountText
                font.family: Theme.fontFamily
                color: Theme.success
            }
            Label { text: qsTr("ລວມທັງໝົດ"); font.family: Theme.fontFamily; font.bold: true; Layout.fillWidth: true }
            Label {
                objectName: "detailTotal"
                text: dialog.report.detailTotalText
                font.family: Theme.fontFamily
                font.bold: true
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            id: closeButton
            objectName: "detailCloseButton"
            text: qsTr("ປິດ")
            flat: true
            Accessible.name: text
            onClicked: dialog.close()
        }
    }
}
