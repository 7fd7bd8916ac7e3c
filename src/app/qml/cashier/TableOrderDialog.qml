import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// One pending order of a table: its lines (each cancellable at once), the amount due, the payment
// method, the bill before payment and the payment itself. A tap outside or Escape closes it at
// any time; a payment or bill already under way still completes, silently.
Dialog {
    id: dialog
    objectName: "tableOrderDialog"

    /// The user chose "ເພີ່ມລາຍການ": the dialog closes and the opener starts the order-taking screen.
    signal addItemsRequested(var tableId, string tableNumber)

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

    /// Opens the dialog on a card's table and its order.
    function start(tableId, tableNumber, orderId) {
        vm.open(tableId, tableNumber, orderId)
        open()
    }

    onClosed: vm.dismiss()

    TableOrderDialogViewModel {
        id: vm
        context: App
        onCloseRequested: dialog.close()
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

            ListView {
                id: lineList
                objectName: "tableOrderLines"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 200)
                clip: true
                model: vm.lines
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: RowLayout {
                    required property string lineId
                    required property string title
                    required property string subtitle
                    required property string amountText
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
                        Accessible.name: "ຍົກເລີກ " + title
                        ToolTip.visible: hovered
                        ToolTip.text: "ຍົກເລີກ " + title
                        contentItem: Item {
                            Icon {
                                anchors.centerIn: parent
                                name: "close"
                                color: Theme.error
                                size: 20
                            }
                        }
                        onClicked: vm.cancelLine(lineId)
                    }
                }
            }
            Label {
                visible: !vm.hasOrder
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "ບໍ່ມີລາຍການ"
                color: Theme.muted
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.line
            }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: "ລວມທັງໝົດ"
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

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: [{ code: "cash", label: "ເງິນສົດ" }, { code: "qr", label: "QR" },
                            { code: "bank_transfer", label: "ໂອນທະນາຄານ" }]
                    delegate: Button {
                        required property var modelData
                        objectName: "tableOrderMethod_" + modelData.code
                        text: modelData.label
                        checkable: true
                        checked: vm.method === modelData.code
                        focusPolicy: Qt.StrongFocus
                        implicitHeight: 48
                        topInset: 2
                        bottomInset: 2
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: text
                        Accessible.checked: checked
                        Material.background: checked ? Theme.lineWarm : Theme.surfaceMuted
                        Material.elevation: 0
                        Material.foreground: checked ? Theme.primary : Theme.textBody
                        font.bold: checked
                        icon.source: ""
                        leftPadding: 14
                        rightPadding: 14
                        // Choosing the marked chip again keeps it marked.
                        onClicked: {
                            vm.method = modelData.code
                            checked = Qt.binding(() => vm.method === modelData.code)
                        }
                    }
                }
                Item { Layout.fillWidth: true }
            }

            Label {
                visible: vm.method === "cash"
                text: "ເງິນທີ່ຮັບ (ກີບ)"
                color: Theme.muted
                font.pixelSize: Theme.fontCaption
                Layout.bottomMargin: -6
            }
            LabeledField {
                id: cashField
                objectName: "tableOrderCashField"
                visible: vm.method === "cash"
                Layout.fillWidth: true
                label: "ເງິນທີ່ຮັບ (ກີບ)"
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                text: vm.cashText
                onTextChanged: vm.cashText = text
            }

            Button {
                objectName: "tableOrderBillButton"
                Layout.fillWidth: true
                implicitHeight: 48
                topInset: 0
                bottomInset: 0
                text: "ພິມໃບບິນ (ບໍ່ທັນຊຳລະ)"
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
                        text: "ພິມໃບບິນ (ບໍ່ທັນຊຳລະ)"
                        color: parent.parent.enabled ? Theme.primary : Theme.hint
                        font.pixelSize: Theme.fontMedium
                    }
                }
                onClicked: vm.printBill()
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                BusyButton {
                    objectName: "tableOrderPayButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "ຊຳລະ"
                    fill: Theme.secondary
                    busy: vm.processing
                    enabled: vm.hasOrder && !vm.processing
                    focusPolicy: Qt.StrongFocus
                    onClicked: vm.pay(false)
                }
                BusyButton {
                    objectName: "tableOrderPayPrintButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    text: "ຊຳລະ + ພິມໃບບິນ"
                    busy: vm.processing
                    enabled: vm.hasOrder && !vm.processing
                    focusPolicy: Qt.StrongFocus
                    onClicked: vm.pay(true)
                }
            }
        }
    }

    footer: DialogButtonBox {
        visible: !vm.loading
        Button {
            objectName: "tableOrderAddItemsButton"
            text: "ເພີ່ມລາຍການ"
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
            text: "ປິດ"
            flat: true
            implicitHeight: 48
            enabled: !vm.processing
            focusPolicy: Qt.StrongFocus
            Accessible.name: text
            onClicked: dialog.close()
        }
    }
}
