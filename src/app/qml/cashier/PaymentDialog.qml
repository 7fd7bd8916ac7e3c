import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The one payment dialog of the till, for a walk-in cart and for a table's bill: what is due, how
// the guest pays, the cash and the change. Confirming pays (and prints) in one go; an empty cash
// field is the exact amount, and Enter in it confirms.
Dialog {
    id: dialog
    objectName: "paymentDialog"
    property PaymentViewModel model
    /// What is paid, under the title ("ໂຕະ 5"); empty for a walk-in sale.
    property string subject
    readonly property bool busy: model && model.processing
    // Short windows get a tighter summary and tiles so the cash field stays in view.
    readonly property bool compact: Overlay.overlay && Overlay.overlay.height < 700

    title: subject === "" ? qsTr("ຊຳລະເງິນ") : qsTr("ຊຳລະເງິນ — ") + subject
    modal: true
    anchors.centerIn: Overlay.overlay
    // Wide enough on a small screen for the quick amounts on one line and the change below them.
    width: Math.min((Overlay.overlay && Overlay.overlay.width > 900 ? 480 : 540) + leftPadding + rightPadding,
                    (Overlay.overlay ? Overlay.overlay.width : 800) - 24)
    height: Math.min(implicitHeight, (Overlay.overlay ? Overlay.overlay.height : 800) - 24)
    // A tap outside never closes it; Escape cancels like "ຍົກເລີກ", but not while a sale is stored.
    closePolicy: busy ? Popup.NoAutoClose : Popup.CloseOnEscape

    onAboutToShow: model.reset()
    onOpened: {
        if (model.method === "cash")
            cashField.forceActiveFocus()
        // The first payment without a shift asks for the drawer's starting cash first.
        shiftOpenDialog.askIfNeeded()
    }

    Connections {
        target: dialog.model
        function onPaid() { dialog.close() }
        function onShiftRequired() { shiftOpenDialog.open() }
        function onMethodChanged() {
            if (dialog.model.method === "cash" && dialog.opened)
                cashField.forceActiveFocus()
        }
    }

    /// Scrolls the content so that `item` is in view (the cash field on short windows).
    function ensureVisible(item) {
        const flick = scroller.contentItem
        const top = item.mapToItem(body, 0, 0).y
        const bottom = top + item.height + 56 // room for the change row below the field
        if (bottom > flick.contentY + scroller.height)
            flick.contentY = Math.min(bottom - scroller.height, Math.max(0, body.height - scroller.height))
        else if (top < flick.contentY)
            flick.contentY = top
    }

    function money(amount) { return dialog.model ? dialog.model.currency(amount) : "" }

    contentItem: ScrollView {
        id: scroller
        implicitHeight: body.implicitHeight
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: body
            width: scroller.availableWidth
            spacing: dialog.compact ? 6 : 12

            // Summary box
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: summary.implicitHeight + 24
                radius: 10
                color: Theme.surfaceWarm
                ColumnLayout {
                    id: summary
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 4
                    RowLayout {
                        visible: dialog.model && dialog.model.discount > 0
                        Label { Layout.fillWidth: true; text: qsTr("ລວມຍ່ອຍ:"); color: Theme.muted }
                        Label { objectName: "paySubtotal"; text: dialog.money(dialog.model ? dialog.model.subtotal : 0); color: Theme.muted }
                    }
                    RowLayout {
                        visible: dialog.model && dialog.model.discount > 0
                        Label { Layout.fillWidth: true; text: qsTr("ສ່ວນຫຼຸດ:"); color: Theme.success }
                        Label { objectName: "payDiscount"; text: "- " + dialog.money(dialog.model ? dialog.model.discount : 0); color: Theme.success }
                    }
                    Rectangle {
                        visible: dialog.model && dialog.model.discount > 0
                        Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.lineWarm
                    }
                    RowLayout {
                        visible: dialog.model && dialog.model.vatOn
                        Label { Layout.fillWidth: true; text: qsTr("ລວມກ່ອນ VAT:"); color: Theme.muted; font.pixelSize: Theme.fontCaption }
                        Label { objectName: "payBeforeVat"; text: dialog.money(dialog.model ? dialog.model.total : 0); color: Theme.muted; font.pixelSize: Theme.fontCaption }
                    }
                    RowLayout {
                        visible: dialog.model && dialog.model.vatOn
                        Label { Layout.fillWidth: true; text: "VAT 10%:"; color: Theme.muted; font.pixelSize: Theme.fontCaption } // i18n: as is
                        Label { objectName: "payVat"; text: dialog.money(dialog.model ? dialog.model.vatAmount : 0); color: Theme.muted; font.pixelSize: Theme.fontCaption }
                    }
                    Rectangle {
                        visible: dialog.model && dialog.model.vatOn
                        Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.lineWarm
                    }
                    Label { objectName: "payDueCaption"; text: dialog.model ? dialog.model.dueCaption : qsTr("ລວມທັງໝົດ"); color: Theme.muted }
                    Label {
                        objectName: "payAmountDue"
                        text: dialog.money(dialog.model ? dialog.model.amountDue : 0)
                        font.bold: true
                        font.pixelSize: dialog.compact ? 22 : 28
                        color: Theme.primary
                    }
                }
            }

            Label { text: qsTr("ວິທີຊຳລະ"); font.bold: true }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: dialog.model ? dialog.model.methods : []
                    delegate: PayMethodBtn {
                        required property var modelData
                        objectName: "method_" + modelData.code
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: dialog.compact ? 60 : 72
                        text: modelData.label
                        symbol: modelData.symbol
                        selected: dialog.model && dialog.model.method === modelData.code
                        enabled: !dialog.busy
                        onClicked: dialog.model.method = modelData.code
                    }
                }
            }

            // Cash
            ColumnLayout {
                Layout.fillWidth: true
                visible: dialog.model && dialog.model.method === "cash"
                spacing: 6
                Label { text: qsTr("ເງິນທີ່ຮັບ (ກີບ)") }
                RowLayout {
                    Layout.fillWidth: true
                    TextField {
                        id: cashField
                        objectName: "cashField"
                        Layout.fillWidth: true
                        // Left empty, the guest pays the exact amount.
                        placeholderText: qsTr("ພໍດີ ") + dialog.money(dialog.model ? dialog.model.amountDue : 0)
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: qsTr("ເງິນທີ່ຮັບ (ກີບ)")
                        text: dialog.model ? dialog.model.cashText : ""
                        onTextChanged: if (dialog.model && text !== dialog.model.cashText) dialog.model.cashText = text
                        onAccepted: dialog.model.confirm(false)
                        onActiveFocusChanged: if (activeFocus) Qt.callLater(dialog.ensureVisible, cashField)
                        enabled: !dialog.busy
                    }
                    Label { text: qsTr("ກີບ"); color: Theme.muted }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: dialog.model ? dialog.model.quickAmounts : []
                        delegate: SalesButton {
                            required property var modelData
                            required property int index
                            objectName: "quickAmount"
                            // The first chip is the exact amount due.
                            text: (index === 0 ? qsTr("ພໍດີ ") : "") + dialog.money(modelData)
                            implicitHeight: 44
                            flat: true
                            enabled: !dialog.busy
                            onClicked: dialog.model.fillCash(modelData)
                            background: Rectangle {
                                radius: 22
                                color: parent.down ? Theme.lineWarm : Theme.surfaceWarm
                            }
                        }
                    }
                }
                RowLayout {
                    visible: dialog.model && dialog.model.showChange
                    Label { text: qsTr("ເງິນທອນ:") }
                    Label {
                        objectName: "payChange"
                        text: dialog.money(dialog.model ? dialog.model.computedChange : 0)
                        font.bold: true
                        font.pixelSize: Theme.fontTitle
                        color: Theme.success
                    }
                }
            }

            // QR
            ColumnLayout {
                Layout.fillWidth: true
                visible: dialog.model && dialog.model.method === "qr"
                spacing: 6
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    visible: dialog.model && dialog.model.qrUrl.toString() !== ""
                    width: 220
                    height: 220
                    radius: 12
                    color: Theme.surfaceHover
                    clip: true
                    Image {
                        id: qrPicture
                        objectName: "qrPicture"
                        anchors.fill: parent
                        source: dialog.model ? dialog.model.qrUrl : ""
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        sourceSize.width: 440
                        sourceSize.height: 440
                    }
                    Icon {
                        anchors.centerIn: parent
                        visible: qrPicture.status !== Image.Ready
                        name: "qr"
                        color: Theme.fieldBorder
                        size: 96
                    }
                }
                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    visible: dialog.model && dialog.model.qrUrl.toString() === ""
                    name: "qr"
                    color: Theme.fieldBorder
                    size: 64
                }
                Label {
                    objectName: "qrNotSet"
                    Layout.fillWidth: true
                    visible: dialog.model && dialog.model.qrUrl.toString() === ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("ຍັງບໍ່ໄດ້ຕັ້ງຄ່າ QR ການຊຳລະ\n(ຕັ້ງຄ່າໄດ້ໃນໜ້າຕັ້ງຄ່າຮ້ານ)")
                    color: Theme.muted
                }
            }
        }
    }

    // The confirm buttons stay in view below the scrolling content, whatever its length.
    footer: Pane {
        padding: dialog.compact ? 16 : 24
        topPadding: 8
        background: Item {}
        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 4
            // One row with "ຍົກເລີກ" at its start: a short window keeps its height for the content.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                SalesButton {
                    objectName: "paymentCancelButton"
                    text: qsTr("ຍົກເລີກ")
                    enabled: !dialog.busy
                    onClicked: dialog.close()
                }
                SalesButton {
                    id: confirmButton
                    objectName: "confirmButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: qsTr("ຢືນຢັນ")
                    enabled: !dialog.busy
                    onClicked: dialog.model.confirm(false)
                    background: Rectangle {
                        radius: 8
                        color: confirmButton.down ? Theme.surfaceWarm : "transparent"
                        border.color: Theme.primary
                        opacity: confirmButton.enabled || dialog.busy ? 1 : 0.5
                    }
                    contentItem: Item {
                        implicitHeight: 24
                        Label {
                            anchors.centerIn: parent
                            visible: !dialog.busy
                            text: confirmButton.text
                            color: Theme.primary
                            font: confirmButton.font
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            visible: dialog.busy
                            running: visible
                            width: 24
                            height: 24
                        }
                    }
                }
                SalesButton {
                    id: receiptButton
                    objectName: "confirmReceiptButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    text: qsTr("ຢືນຢັນ ແລະ ພິມໃບບິນ")
                    filled: true
                    enabled: !dialog.busy
                    onClicked: dialog.model.confirm(true)
                    contentItem: Item {
                        implicitHeight: 24
                        Label {
                            anchors.centerIn: parent
                            visible: !dialog.busy
                            text: receiptButton.text
                            color: Theme.textOnPrimary
                            font: receiptButton.font
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            visible: dialog.busy
                            running: visible
                            width: 24
                            height: 24
                            Material.accent: Theme.textOnPrimary
                        }
                    }
                }
            }
        }
    }

    // No money is taken without a shift: cancelling the opening cancels the payment too.
    ShiftOpenDialog {
        id: shiftOpenDialog
        onCancelled: if (!dialog.busy) dialog.close()
        onShiftOpened: if (dialog.model.method === "cash") cashField.forceActiveFocus()
    }
}
