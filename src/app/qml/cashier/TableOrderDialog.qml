import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A table's bill: every pending order of the table (one per send to the kitchen) with its lines,
// each cancellable after a question, the total over all of them, the bill before payment and the
// payment of the whole table through the till's one payment dialog. A tap outside or Escape closes
// it at any time; a payment or bill already under way still completes, silently.
Dialog {
    id: dialog
    objectName: "tableOrderDialog"

    /// The user chose "ເພີ່ມລາຍການ": the dialog closes and the opener starts the order-taking screen.
    signal addItemsRequested(var tableId, string tableNumber)
    /// A cash payment ended with change to hand back (or a print warning): the opener shows it.
    signal changeToHandBack(string changeText, string warning)

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: vm.loading ? 120 : Math.min(480, (parent ? parent.width : 480) - 24)
    contentHeight: vm.loading ? 72 : body.implicitHeight
    height: Math.min(implicitHeight, (parent ? parent.height : 800) - 24)
    padding: vm.loading ? 0 : 16
    title: vm.loading ? "" : vm.title
    font.family: Theme.fontFamily

    /// Once a line was cancelled the list keeps the height it had, so the buttons under it stay
    /// where they were; 0 while it follows its content.
    property real listHeight: 0

    /// Opens the dialog on a card's table and every pending order of it.
    function start(tableId, tableNumber) {
        listHeight = 0
        vm.open(tableId, tableNumber)
        open()
    }

    onClosed: vm.dismiss()

    TableOrderDialogViewModel {
        id: vm
        context: App
        onCloseRequested: dialog.close()
    }
    Connections {
        target: vm.payment
        function onChangeDialogRequested(change, warning) { dialog.changeToHandBack(vm.payment.currency(change), warning) }
    }
    Connections {
        target: vm.partPayment
        function onChangeDialogRequested(change, warning) { dialog.changeToHandBack(vm.partPayment.currency(change), warning) }
    }

    BusyIndicator {
        objectName: "tableOrderLoading"
        anchors.centerIn: parent
        visible: vm.loading
        running: vm.loading
    }

    Flickable {
        anchors.fill: parent
        visible: !vm.loading
        contentWidth: width
        contentHeight: body.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            width: parent.width
            spacing: 10

            LeftOutNotice { text: vm.leftOutText }

            ListView {
                id: lineList
                objectName: "tableOrderLines"
                Layout.fillWidth: true
                Layout.preferredHeight: dialog.listHeight > 0 ? dialog.listHeight : Math.min(contentHeight, 260)
                clip: true
                model: vm.lines
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                // Each send to the kitchen under its own number and time.
                section.property: "send"
                section.delegate: Label {
                    required property string section
                    objectName: "tableOrderSend"
                    width: lineList.width
                    topPadding: 6
                    bottomPadding: 2
                    text: section
                    color: Theme.muted
                    font.bold: true
                    font.pixelSize: Theme.fontCaption
                }
                delegate: RowLayout {
                    required property string lineId
                    required property string title
                    required property string subtitle
                    required property string amountText
                    required property bool ready
                    width: lineList.width
                    spacing: 8

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            Layout.fillWidth: true
                            text: title
                            elide: Text.ElideRight
                            font.pixelSize: Theme.fontMedium
                        }
                        Label {
                            text: subtitle
                            color: Theme.muted
                            font.pixelSize: Theme.fontCaption
                        }
                        Label {
                            objectName: "tableOrderLineReady"
                            visible: ready
                            text: qsTr("ພ້ອມແລ້ວ")
                            color: Theme.success
                            font.bold: true
                            font.pixelSize: Theme.fontCaption
                        }
                    }
                    Label {
                        text: amountText
                        font.bold: true
                        font.pixelSize: Theme.fontMedium
                    }
                    ToolButton {
                        objectName: "tableOrderCancelLine"
                        implicitWidth: 44
                        implicitHeight: 44
                        focusPolicy: Qt.StrongFocus
                        enabled: !vm.processing
                        Accessible.name: qsTr("ຍົກເລີກ ") + title
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("ຍົກເລີກ ") + title
                        contentItem: Item {
                            Icon {
                                anchors.centerIn: parent
                                name: "close"
                                color: Theme.error
                                size: 20
                            }
                        }
                        onClicked: {
                            cancelLineDialog.lineId = lineId
                            // The last line of the table takes its order with it: say so.
                            cancelLineDialog.message = vm.lines.count === 1
                                ? qsTr("ຍົກເລີກ ") + title + qsTr(" ບໍ? ນີ້ແມ່ນລາຍການສຸດທ້າຍ: ອໍເດີຂອງໂຕະນີ້ຈະຖືກຍົກເລີກທັງໝົດ.")
                                : qsTr("ຍົກເລີກ ") + title + qsTr(" ອອກຈາກອໍເດີທີ່ສົ່ງແລ້ວບໍ?")
                            cancelLineDialog.open()
                        }
                    }
                }
            }
            Label {
                visible: !vm.hasOrder
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("ບໍ່ມີລາຍການ")
                color: Theme.muted
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.line
            }
            RowLayout {
                Layout.fillWidth: true
                visible: vm.paidSoFar > 0
                Label {
                    Layout.fillWidth: true
                    text: qsTr("ຈ່າຍແລ້ວ (ແບ່ງຈ່າຍ)")
                    color: Theme.success
                }
                Label {
                    objectName: "tableOrderPaidSoFar"
                    text: vm.paidSoFarText
                    color: Theme.success
                    font.bold: true
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: vm.paidSoFar > 0 ? qsTr("ເຫຼືອຈ່າຍ") : qsTr("ລວມທັງໝົດ")
                    font.bold: true
                    font.pixelSize: Theme.fontLarge
                }
                Label {
                    objectName: "tableOrderAmountDue"
                    text: vm.amountDueText
                    color: Theme.primary
                    font.bold: true
                    font.pixelSize: Theme.fontDisplay
                }
            }

            Button {
                objectName: "tableOrderBillButton"
                Layout.fillWidth: true
                implicitHeight: 48
                topInset: 0
                bottomInset: 0
                text: qsTr("ພິມໃບບິນ (ບໍ່ທັນຊຳລະ)")
                flat: true
                focusPolicy: Qt.StrongFocus
                enabled: vm.hasOrder && !vm.processing
                Accessible.name: text
                leftPadding: 16
                rightPadding: 16
                background: Rectangle {
                    radius: 8
                    color: "transparent"
                    border.width: 1
                    border.color: parent.enabled ? Theme.secondary : Theme.fieldBorder
                }
                contentItem: Row {
                    spacing: 8
                    anchors.centerIn: parent
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "printer"
                        color: parent.parent.enabled ? Theme.primary : Theme.hint
                        size: 20
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("ພິມໃບບິນ (ບໍ່ທັນຊຳລະ)")
                        color: parent.parent.enabled ? Theme.primary : Theme.hint
                        font.pixelSize: Theme.fontMedium
                    }
                }
                onClicked: vm.printBill()
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                SalesButton {
                    objectName: "tableOrderSplitButton"
                    Layout.preferredWidth: 140
                    implicitHeight: 48
                    text: qsTr("ແບ່ງບິນ")
                    enabled: vm.hasOrder && !vm.processing
                    focusPolicy: Qt.StrongFocus
                    background: Rectangle {
                        radius: 8
                        color: "transparent"
                        border.width: 1
                        border.color: parent.enabled ? Theme.secondary : Theme.fieldBorder
                    }
                    onClicked: splitDialog.start()
                }
                BusyButton {
                    objectName: "tableOrderPayButton"
                    Layout.fillWidth: true
                    text: vm.paidSoFar > 0 ? qsTr("ຊຳລະສ່ວນທີ່ເຫຼືອ") : qsTr("ຊຳລະເງິນ")
                    busy: vm.processing
                    enabled: vm.hasOrder && !vm.processing
                    focusPolicy: Qt.StrongFocus
                    onClicked: payDialog.open()
                }
            }
        }
    }

    footer: DialogButtonBox {
        visible: !vm.loading
        Button {
            objectName: "tableOrderMoveButton"
            text: qsTr("ຍ້າຍ / ລວມໂຕະ")
            flat: true
            implicitHeight: 48
            enabled: vm.hasOrder && !vm.processing
            focusPolicy: Qt.StrongFocus
            Accessible.name: text
            onClicked: {
                moveDialog.tables = vm.otherTables()
                moveDialog.open()
            }
        }
        Button {
            objectName: "tableOrderAddItemsButton"
            text: qsTr("ເພີ່ມລາຍການ")
            flat: true
            implicitHeight: 48
            enabled: !vm.processing
            focusPolicy: Qt.StrongFocus
            Accessible.name: text
            onClicked: {
                const tableId = vm.tableId
                const tableNumber = vm.tableNumber
                dialog.close()
                dialog.addItemsRequested(tableId, tableNumber)
            }
        }
        Button {
            objectName: "tableOrderCloseButton"
            text: qsTr("ປິດ")
            flat: true
            implicitHeight: 48
            enabled: !vm.processing
            focusPolicy: Qt.StrongFocus
            Accessible.name: text
            onClicked: dialog.close()
        }
    }

    PaymentDialog {
        id: payDialog
        model: vm.payment
        subject: qsTr("ໂຕະ ") + vm.tableNumber
    }
    SplitBillDialog {
        id: splitDialog
        vm: vm
        onPayPart: subject => {
            partPayDialog.subject = subject
            partPayDialog.open()
        }
    }
    PaymentDialog {
        id: partPayDialog
        objectName: "partPaymentDialog"
        model: vm.partPayment
    }
    // Move this table's orders to a free table, or merge an occupied table's orders into this one.
    Dialog {
        id: moveDialog
        objectName: "tableMoveDialog"
        property var tables: []
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: Math.min(440, (parent ? parent.width : 440) - 32)
        contentHeight: moveBody.implicitHeight
        height: Math.min(implicitHeight, (parent ? parent.height : 600) - 32)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        title: qsTr("ໂຕະ ") + vm.tableNumber + qsTr(": ຍ້າຍ ຫຼື ລວມ")
        font.family: Theme.fontFamily

        Flickable {
            anchors.fill: parent
            contentHeight: moveBody.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: moveBody
                width: parent.width
                spacing: 8
                Repeater {
                    model: [{ occupied: false, caption: qsTr("ຍ້າຍໄປໂຕະວ່າງ"), empty: qsTr("ບໍ່ມີໂຕະວ່າງ") },
                            { occupied: true, caption: qsTr("ລວມໂຕະອື່ນເຂົ້າມາໂຕະນີ້"), empty: qsTr("ບໍ່ມີໂຕະອື່ນທີ່ມີອໍເດີ") }]
                    delegate: ColumnLayout {
                        id: group
                        required property var modelData
                        readonly property var entries: moveDialog.tables.filter(t => t.occupied === group.modelData.occupied)
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            text: group.modelData.caption
                            font.bold: true
                            color: Theme.textSoft
                        }
                        Label {
                            visible: group.entries.length === 0
                            text: group.modelData.empty
                            color: Theme.muted
                            font.pixelSize: Theme.fontCaption
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: group.entries
                                delegate: SalesButton {
                                    id: tableChoice
                                    required property var modelData
                                    objectName: (modelData.occupied ? "mergeFrom_" : "moveTo_") + modelData.number
                                    text: qsTr("ໂຕະ ") + modelData.number
                                    implicitWidth: 96
                                    implicitHeight: 48
                                    filled: !modelData.occupied
                                    background: Rectangle {
                                        radius: 8
                                        color: tableChoice.filled ? Theme.primary : "transparent"
                                        border.width: tableChoice.filled ? 0 : 1
                                        border.color: Theme.primary
                                    }
                                    onClicked: {
                                        moveDialog.close()
                                        if (modelData.occupied)
                                            vm.mergeFrom(modelData.tableId)
                                        else
                                            vm.moveTo(modelData.tableId)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        footer: DialogButtonBox {
            SalesButton {
                objectName: "tableMoveCancel"
                text: qsTr("ຍົກເລີກ")
                flat: true
                onClicked: moveDialog.close()
            }
        }
    }
    // Cancelling a line already sent says why: a tap on a usual reason, or one typed.
    Dialog {
        id: cancelLineDialog
        objectName: "cancelLineDialog"
        property string lineId
        property string message
        property string reason
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: Math.min(440, (parent ? parent.width : 440) - 32)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        title: qsTr("ຍົກເລີກລາຍການ")
        font.family: Theme.fontFamily
        onAboutToShow: { reason = ""; otherReason.text = ""; ownerPassword.text = "" }
        onOpened: cancelReasonCancel.forceActiveFocus()

        ColumnLayout {
            width: parent.width
            spacing: 8
            Label {
                Layout.fillWidth: true
                text: cancelLineDialog.message
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontMedium
            }
            Label {
                text: qsTr("ເຫດຜົນ")
                font.bold: true
                color: Theme.textSoft
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: vm.voidReasons()
                    delegate: SalesButton {
                        id: reasonChip
                        required property string modelData
                        required property int index
                        objectName: "voidReason_" + index
                        text: modelData
                        implicitHeight: 44
                        flat: true
                        readonly property bool chosen: cancelLineDialog.reason === modelData
                        background: Rectangle {
                            radius: 22
                            color: reasonChip.chosen ? Theme.primary : Theme.surfaceWarm
                        }
                        contentItem: Label {
                            text: reasonChip.text
                            color: reasonChip.chosen ? Theme.textOnPrimary : Theme.textBody
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: { otherReason.text = ""; cancelLineDialog.reason = modelData }
                    }
                }
            }
            TextField {
                id: otherReason
                objectName: "voidReasonText"
                Layout.fillWidth: true
                placeholderText: qsTr("ຫຼື ພິມເຫດຜົນອື່ນ...")
                maximumLength: 200
                onTextEdited: cancelLineDialog.reason = text.trim()
            }
            Label {
                visible: vm.voidNeedsOwner
                text: qsTr("ລະຫັດຜ່ານເຈົ້າຂອງຮ້ານ")
                font.bold: true
                color: Theme.textSoft
            }
            TextField {
                id: ownerPassword
                objectName: "voidOwnerPassword"
                visible: vm.voidNeedsOwner
                Layout.fillWidth: true
                echoMode: TextInput.Password
                placeholderText: qsTr("ເຈົ້າຂອງຮ້ານໃສ່ລະຫັດເພື່ອອະນຸມັດ")
                maximumLength: 128
            }
        }
        footer: DialogButtonBox {
            SalesButton {
                id: cancelReasonCancel
                objectName: "confirmCancelButton"
                text: qsTr("ຍົກເລີກ")
                flat: true
                onClicked: cancelLineDialog.close()
            }
            SalesButton {
                objectName: "confirmActionButton"
                text: qsTr("ຍົກເລີກລາຍການ")
                filled: true
                tone: Theme.error
                enabled: cancelLineDialog.reason !== "" && (!vm.voidNeedsOwner || ownerPassword.text !== "")
                onClicked: {
                    dialog.listHeight = lineList.height
                    vm.cancelLine(cancelLineDialog.lineId, cancelLineDialog.reason, ownerPassword.text)
                    cancelLineDialog.close()
                }
            }
        }
    }
}
