import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The cart side of the order-taking screen: table, lines, totals, discount and the main button.
Rectangle {
    id: panel
    objectName: "cartPanel"
    property CashierScreenViewModel model
    readonly property bool tableMode: model && model.tableMode
    readonly property bool hasLines: model && model.cart.itemCount > 0
    signal payRequested()

    color: Theme.surface

    function showOrderReviewSheet() { reviewSheet.open() }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            color: Theme.primary
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 4
                spacing: 6
                Label {
                    text: qsTr("ໂຕະ:")
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.fontMedium
                }
                Label {
                    objectName: "cartTableNumber"
                    visible: panel.tableMode
                    text: panel.model ? panel.model.cart.tableNumber : ""
                    color: Theme.textOnPrimary
                    font.bold: true
                    font.pixelSize: Theme.fontMedium
                }
                TableNumberSelector {
                    visible: !panel.tableMode
                    model: panel.model
                    comboWidth: Math.max(88, Math.min(120, panel.width - 160))
                }
                Item { Layout.fillWidth: true }
                SalesButton {
                    id: countButton
                    objectName: "cartCountButton"
                    visible: panel.hasLines
                    tone: Theme.textOnPrimary
                    leftPadding: 6
                    rightPadding: 6
                    text: (panel.model ? panel.model.cart.itemCount : 0) + qsTr(" ລາຍການ")
                    onClicked: panel.showOrderReviewSheet()
                    contentItem: RowLayout {
                        spacing: 4
                        Icon { name: "receipt"; color: Theme.textOnPrimary; size: 16 }
                        Label { text: countButton.text; color: Theme.textOnPrimary; font.pixelSize: Theme.fontBody }
                    }
                }
                Label {
                    objectName: "cartCountLabel"
                    visible: !panel.hasLines
                    rightPadding: 8
                    text: qsTr("0 ລາຍການ")
                    color: Theme.borderWarmStrong
                    font.pixelSize: Theme.fontBody
                }
            }
        }

        // What the table already has (its earlier sends): read-only, above the new lines.
        Rectangle {
            objectName: "existingLinesPanel"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(existingList.contentHeight + 36, panel.height * 0.35)
            visible: panel.tableMode && panel.model && panel.model.existingLines.count > 0
            color: Theme.surfaceMuted
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 8
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("ສັ່ງແລ້ວ")
                        font.bold: true
                        color: Theme.textSoft
                        font.pixelSize: Theme.fontCaption
                    }
                    Label {
                        objectName: "existingTotal"
                        text: panel.model ? panel.model.existingTotalText : ""
                        color: Theme.textSoft
                        font.pixelSize: Theme.fontCaption
                    }
                }
                ListView {
                    id: existingList
                    objectName: "existingLines"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    interactive: contentHeight > height
                    model: panel.model ? panel.model.existingLines : null
                    ScrollBar.vertical: ScrollBar {}
                    delegate: RowLayout {
                        id: earlier
                        required property string title
                        required property string subtitle
                        width: ListView.view.width
                        spacing: 6
                        Label {
                            Layout.fillWidth: true
                            text: earlier.title
                            elide: Text.ElideRight
                            color: Theme.textSoft
                            font.pixelSize: Theme.fontCaption
                        }
                        Label {
                            text: earlier.subtitle
                            color: Theme.muted
                            font.pixelSize: Theme.fontTiny
                        }
                    }
                }
            }
        }

        // Lines
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ColumnLayout {
                objectName: "emptyCartHint"
                anchors.centerIn: parent
                visible: !panel.hasLines
                spacing: 8
                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "cart"
                    color: Theme.fieldBorder
                    size: 48
                }
                Label {
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("ເລືອກອາຫານ\nເພື່ອເພີ່ມໃນຕະກ້າ")
                    color: Theme.muted
                    font.pixelSize: Theme.fontBody
                }
            }
            ListView {
                id: lineList
                objectName: "cartLines"
                anchors.fill: parent
                visible: panel.hasLines
                clip: true
                model: panel.model ? panel.model.lines : null
                ScrollBar.vertical: ScrollBar {}
                delegate: CartItemRow {
                    required property var model
                    width: ListView.view.width
                    itemId: model.itemId
                    nameLao: model.nameLao
                    quantity: model.quantity
                    amountText: model.amountText
                    note: model.note
                    onIncrease: panel.model.increaseItem(itemId)
                    onDecrease: panel.model.decreaseItem(itemId)
                    onEditNote: noteDialog.openFor(itemId, nameLao)
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Theme.surfaceMuted
                    }
                }
            }
        }

        // Footer
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: footer.implicitHeight + 20
            color: Theme.surface
            Rectangle {
                anchors.bottom: parent.top
                width: parent.width
                height: 4
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Theme.shadowFade }
                }
            }
            ColumnLayout {
                id: footer
                anchors.fill: parent
                anchors.margins: 10
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    visible: panel.model && panel.model.cart.discount > 0
                    Label { Layout.fillWidth: true; text: qsTr("ລວມຍ່ອຍ:"); color: Theme.muted }
                    Label {
                        objectName: "cartSubtotal"
                        text: panel.model ? panel.model.currency(panel.model.cart.subtotal) : ""
                        color: Theme.muted
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: panel.model && panel.model.cart.discount > 0
                    Label { text: qsTr("ສ່ວນຫຼຸດ:"); color: Theme.success }
                    QtyButton {
                        objectName: "clearDiscountButton"
                        symbol: "close"
                        tone: Theme.error
                        edge: 20
                        symbolSize: 14
                        Accessible.name: qsTr("ລຶບສ່ວນຫຼຸດ")
                        onClicked: panel.model.clearDiscount()
                    }
                    Item { Layout.fillWidth: true }
                    Label {
                        objectName: "cartDiscount"
                        text: "- " + (panel.model ? panel.model.currency(panel.model.cart.discount) : "")
                        color: Theme.success
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    visible: panel.model && panel.model.cart.discount > 0
                    color: Theme.line
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label { Layout.fillWidth: true; text: qsTr("ລວມທັງໝົດ:"); font.bold: true; font.pixelSize: Theme.fontLarge }
                    Label {
                        objectName: "cartTotal"
                        text: panel.model ? panel.model.currency(panel.model.cart.total) : ""
                        font.bold: true
                        font.pixelSize: Theme.fontHeading
                        color: Theme.primary
                    }
                }
                SalesButton {
                    id: discountButton
                    objectName: "discountButton"
                    Layout.fillWidth: true
                    visible: panel.hasLines
                    tone: Theme.success
                    text: panel.model && panel.model.cart.hasDiscount ? qsTr("ແກ້ໄຂສ່ວນຫຼຸດ") : qsTr("ເພີ່ມສ່ວນຫຼຸດ")
                    onClicked: discountDialog.open()
                    background: Rectangle {
                        radius: 8
                        color: discountButton.down ? Theme.successSurface : "transparent"
                        border.color: Theme.success
                    }
                    contentItem: RowLayout {
                        spacing: 6
                        Item { Layout.fillWidth: true }
                        Icon { name: "discount"; color: Theme.success; size: 18 }
                        Label { text: discountButton.text; color: Theme.success; font: discountButton.font }
                        Item { Layout.fillWidth: true }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    ToolButton {
                        objectName: "clearCartButton"
                        visible: panel.hasLines
                        implicitWidth: 48
                        implicitHeight: 48
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: qsTr("ລ້າງຕະກ້າ")
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("ລ້າງຕະກ້າ")
                        onClicked: clearDialog.open()
                        contentItem: Item {
                            Icon { anchors.centerIn: parent; name: "delete"; color: Theme.error; size: 24 }
                        }
                    }
                    SubmitOrderButton {
                        Layout.fillWidth: true
                        visible: panel.tableMode
                        model: panel.model
                    }
                    SalesButton {
                        id: payButton
                        objectName: "payButton"
                        Layout.fillWidth: true
                        visible: !panel.tableMode
                        enabled: panel.hasLines
                        filled: true
                        text: qsTr("ຊຳລະເງິນ")
                        onClicked: panel.payRequested()
                        contentItem: RowLayout {
                            spacing: 8
                            Item { Layout.fillWidth: true }
                            Icon { name: "payment"; color: Theme.textOnPrimary; size: 18 }
                            Label { text: payButton.text; color: Theme.textOnPrimary; font: payButton.font }
                            Item { Layout.fillWidth: true }
                        }
                    }
                }
            }
        }
    }

    CartNoteDialog {
        id: noteDialog
        model: panel.model
    }
    CartDiscountDialog {
        id: discountDialog
        model: panel.model
    }
    SalesConfirmDialog {
        id: clearDialog
        objectName: "clearCartDialog"
        title: qsTr("ລ້າງຕະກ້າ")
        message: qsTr("ທ່ານຕ້ອງການລ້າງລາຍການທັງໝົດບໍ?")
        actionText: qsTr("ລ້າງ")
        onConfirmed: panel.model.clearCart()
    }
    OrderReviewSheet {
        id: reviewSheet
        model: panel.model
    }
}
