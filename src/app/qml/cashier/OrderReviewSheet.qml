import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The ordered items in a sheet from the bottom: quantities can change here, notes cannot.
Drawer {
    id: sheet
    property CashierScreenViewModel model

    edge: Qt.BottomEdge
    // Asks for 85 % of the window and is held to the sheet limit of 9/16 of it.
    height: (parent ? parent.height : 600) * Math.min(0.85, 9 / 16)
    width: parent ? parent.width : 800
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: Theme.surface
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: Theme.surface }
    }
    onOpened: backButton.forceActiveFocus()

    ColumnLayout {
        objectName: "orderReviewSheet"
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Icon { name: "receipt"; size: 22 }
            Label {
                Layout.fillWidth: true
                text: qsTr("ລາຍການທີ່ສັ່ງ")
                font.bold: true
                font.pixelSize: Theme.fontTitle
            }
            Label {
                objectName: "reviewCount"
                text: (sheet.model ? sheet.model.cart.itemCount : 0) + qsTr(" ລາຍການ")
                color: Theme.muted
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.line }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Label {
                objectName: "reviewEmpty"
                anchors.centerIn: parent
                visible: reviewList.count === 0
                text: qsTr("ບໍ່ມີລາຍການ")
                color: Theme.muted
                font.pixelSize: Theme.fontLarge
            }
            ListView {
                id: reviewList
                anchors.fill: parent
                clip: true
                model: sheet.model ? sheet.model.lines : null
                ScrollBar.vertical: ScrollBar {}
                delegate: Item {
                    id: reviewRow
                    required property string itemId
                    required property string nameLao
                    required property int quantity
                    required property string amountText
                    required property string note
                    required property int index
                    objectName: "reviewRow"
                    width: ListView.view.width
                    height: Math.max(56, names.implicitHeight + 12)
                    RowLayout {
                        anchors.fill: parent
                        spacing: 6
                        QtyButton {
                            symbol: "minus"
                            tone: Theme.error
                            edge: 34
                            symbolSize: 20
                            Accessible.name: qsTr("ລົດ ") + reviewRow.nameLao
                            onClicked: sheet.model.decreaseItem(reviewRow.itemId)
                        }
                        Label {
                            Layout.minimumWidth: 28
                            horizontalAlignment: Text.AlignHCenter
                            text: reviewRow.quantity
                            font.bold: true
                            font.pixelSize: Theme.fontHeading
                        }
                        QtyButton {
                            symbol: "plus"
                            tone: Theme.primary
                            edge: 34
                            symbolSize: 20
                            Accessible.name: qsTr("ເພີ່ມ ") + reviewRow.nameLao
                            onClicked: sheet.model.increaseItem(reviewRow.itemId)
                        }
                        ColumnLayout {
                            id: names
                            Layout.fillWidth: true
                            Layout.leftMargin: 8
                            spacing: 0
                            Label {
                                Layout.fillWidth: true
                                text: reviewRow.nameLao
                                font.bold: true
                                elide: Text.ElideRight
                            }
                            RowLayout {
                                visible: reviewRow.note !== ""
                                spacing: 4
                                Icon { name: "note"; size: 14; color: Theme.hint }
                                Label { text: reviewRow.note; color: Theme.textSoft; font.pixelSize: Theme.fontSmall }
                            }
                        }
                        Label {
                            text: reviewRow.amountText
                            font.pixelSize: Theme.fontBody
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Theme.surfaceMuted
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.line }
        RowLayout {
            Layout.fillWidth: true
            visible: sheet.model && sheet.model.cart.discount > 0
            Label { Layout.fillWidth: true; text: qsTr("ລວມຍ່ອຍ:"); color: Theme.muted }
            Label { text: sheet.model ? sheet.model.currency(sheet.model.cart.subtotal) : ""; color: Theme.muted }
        }
        RowLayout {
            Layout.fillWidth: true
            visible: sheet.model && sheet.model.cart.discount > 0
            Label { Layout.fillWidth: true; text: qsTr("ສ່ວນຫຼຸດ:"); color: Theme.success }
            Label {
                text: "- " + (sheet.model ? sheet.model.currency(sheet.model.cart.discount) : "")
                color: Theme.success
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Label { Layout.fillWidth: true; text: qsTr("ລວມທັງໝົດ:"); font.bold: true; font.pixelSize: Theme.fontTitle }
            Label {
                objectName: "reviewTotal"
                text: sheet.model ? sheet.model.currency(sheet.model.cart.total) : ""
                font.bold: true
                font.pixelSize: Theme.fontHeading
                color: Theme.primary
            }
        }
        SalesButton {
            id: backButton
            objectName: "reviewBackButton"
            Layout.fillWidth: true
            text: qsTr("ກັບຄືນເພີ່ມອາຫານ")
            filled: true
            onClicked: sheet.close()
        }
    }
}
