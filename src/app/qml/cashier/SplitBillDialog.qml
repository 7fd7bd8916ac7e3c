import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Splitting a table's bill: the guest picks their lines (or part of a line's quantity) and pays
// those, or the bill is shared equally and each guest pays a share by their own method. What the
// guests pay always adds up to the bill; the table stays taken until all of it is paid.
Dialog {
    id: dialog
    objectName: "splitBillDialog"

    /// The table dialog's view-model: its lines, its plan of shares and its part payment.
    required property TableOrderDialogViewModel vm
    /// A part is ready for payment in vm.partPayment; `subject` names it for the payment dialog.
    signal payPart(string subject)

    /// Lines to pick from, each with how many of it are picked.
    property var lines: []
    property var picked: ({})
    property real pickedTotal: 0
    /// The equal split: how many guests, the amounts of the plan and how many were paid.
    property int guests: 2
    property var plan: []
    property int paidShares: 0
    /// The share whose payment is open, -1 for none.
    property int payingShare: -1

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(520, (parent ? parent.width : 520) - 24)
    height: Math.min(implicitHeight, (parent ? parent.height : 800) - 24)
    title: qsTr("ແບ່ງບິນ — ໂຕະ ") + vm.tableNumber
    font.family: Theme.fontFamily

    function money(amount) { return vm.payment.currency(amount) }

    function start() {
        lines = vm.splitLines()
        picked = ({})
        pickedTotal = 0
        paidShares = 0
        payingShare = -1
        makePlan()
        tabs.currentIndex = 0
        open()
    }
    function makePlan() {
        plan = vm.sharePlan(guests)
        paidShares = 0
    }
    function setPicked(lineId, quantity, price) {
        const next = Object.assign({}, picked)
        next[lineId] = quantity
        picked = next
        let sum = 0
        for (const line of lines)
            sum += (picked[line.lineId] || 0) * line.price
        pickedTotal = sum
    }

    Connections {
        target: dialog.vm.partPayment
        function onPaid() {
            if (dialog.payingShare < 0)
                return
            dialog.paidShares = dialog.payingShare + 1
            dialog.payingShare = -1
            if (dialog.paidShares >= dialog.plan.length)
                dialog.close()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        TabBar {
            id: tabs
            Layout.fillWidth: true
            TabButton { objectName: "splitByLinesTab"; text: qsTr("ເລືອກລາຍການ"); implicitHeight: 48 }
            TabButton { objectName: "splitEquallyTab"; text: qsTr("ແບ່ງເທົ່າກັນ"); implicitHeight: 48 }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: Math.max(byLines.implicitHeight, equally.implicitHeight)
            currentIndex: tabs.currentIndex

            // The lines this guest pays for.
            ColumnLayout {
                id: byLines
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    visible: dialog.vm.paidSoFar > 0
                    wrapMode: Text.Wrap
                    text: qsTr("ມີຄົນຈ່າຍສ່ວນແບ່ງແລ້ວ: ກະລຸນາແບ່ງເທົ່າກັນສ່ວນທີ່ເຫຼືອ")
                    color: Theme.error
                }
                ListView {
                    id: lineList
                    objectName: "splitLines"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredHeight: Math.min(contentHeight, 300)
                    enabled: dialog.vm.paidSoFar <= 0
                    clip: true
                    model: dialog.lines
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    delegate: RowLayout {
                        id: row
                        required property var modelData
                        required property int index
                        readonly property int count: dialog.picked[row.modelData.lineId] || 0
                        width: lineList.width
                        spacing: 6
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                Layout.fillWidth: true
                                text: row.modelData.name
                                elide: Text.ElideRight
                                font.pixelSize: Theme.fontMedium
                            }
                            Label {
                                text: row.modelData.quantity + " × " + dialog.money(row.modelData.price)
                                color: Theme.muted
                                font.pixelSize: Theme.fontCaption
                            }
                        }
                        QtyButton {
                            objectName: "splitLess_" + row.index
                            Accessible.name: qsTr("ຫຼຸດ ") + row.modelData.name
                            symbol: "minus"; edge: 36
                            enabled: row.count > 0
                            onClicked: dialog.setPicked(row.modelData.lineId, row.count - 1, row.modelData.price)
                        }
                        Label {
                            objectName: "splitPicked_" + row.index
                            Layout.preferredWidth: 36
                            horizontalAlignment: Text.AlignHCenter
                            text: row.count
                            font.bold: true
                            font.pixelSize: Theme.fontMedium
                        }
                        QtyButton {
                            objectName: "splitMore_" + row.index
                            Accessible.name: qsTr("ເພີ່ມ ") + row.modelData.name
                            symbol: "plus"; edge: 36
                            enabled: row.count < row.modelData.quantity
                            onClicked: dialog.setPicked(row.modelData.lineId, row.count + 1, row.modelData.price)
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label { Layout.fillWidth: true; text: qsTr("ສ່ວນນີ້ (ກ່ອນ VAT ແລະ ສ່ວນຫຼຸດ)"); color: Theme.muted }
                    Label {
                        objectName: "splitPickedTotal"
                        text: dialog.money(dialog.pickedTotal)
                        font.bold: true
                        font.pixelSize: Theme.fontLarge
                        color: Theme.primary
                    }
                }
                BusyButton {
                    objectName: "splitPayPicked"
                    Layout.fillWidth: true
                    text: qsTr("ຊຳລະສ່ວນນີ້")
                    enabled: dialog.pickedTotal > 0 && !dialog.vm.processing
                    onClicked: {
                        const picks = []
                        for (const line of dialog.lines)
                            if (dialog.picked[line.lineId] > 0)
                                picks.push({ lineId: line.lineId, quantity: dialog.picked[line.lineId] })
                        if (dialog.vm.takePicked(picks)) {
                            dialog.close()
                            dialog.payPart(qsTr("ໂຕະ ") + dialog.vm.tableNumber + qsTr(" · ແຍກບິນ"))
                        }
                    }
                }
            }

            // Equal shares, each paid on its own.
            ColumnLayout {
                id: equally
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Label { Layout.fillWidth: true; text: qsTr("ຈຳນວນຄົນ"); font.pixelSize: Theme.fontMedium }
                    QtyButton {
                        objectName: "splitFewerGuests"
                        Accessible.name: qsTr("ຫຼຸດຈຳນວນຄົນ")
                        symbol: "minus"; edge: 36
                        enabled: dialog.guests > 2 && dialog.paidShares === 0
                        onClicked: { dialog.guests -= 1; dialog.makePlan() }
                    }
                    Label {
                        objectName: "splitGuests"
                        Layout.preferredWidth: 40
                        horizontalAlignment: Text.AlignHCenter
                        text: dialog.guests
                        font.bold: true
                        font.pixelSize: Theme.fontLarge
                    }
                    QtyButton {
                        objectName: "splitMoreGuests"
                        Accessible.name: qsTr("ເພີ່ມຈຳນວນຄົນ")
                        symbol: "plus"; edge: 36
                        enabled: dialog.guests < 20 && dialog.paidShares === 0
                        onClicked: { dialog.guests += 1; dialog.makePlan() }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: (dialog.vm.paidSoFar > 0 ? qsTr("ສ່ວນທີ່ເຫຼືອ ") : qsTr("ລວມທັງໝົດ ")) + dialog.vm.amountDueText
                    color: Theme.muted
                }
                ListView {
                    id: shareList
                    objectName: "splitShares"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredHeight: Math.min(contentHeight, 300)
                    clip: true
                    model: dialog.plan
                    spacing: 4
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    delegate: RowLayout {
                        id: share
                        required property var modelData
                        required property int index
                        readonly property bool done: share.index < dialog.paidShares
                        width: shareList.width
                        spacing: 8
                        Label {
                            Layout.fillWidth: true
                            text: qsTr("ສ່ວນທີ ") + (share.index + 1)
                            font.pixelSize: Theme.fontMedium
                            color: share.done ? Theme.muted : Theme.textBody
                        }
                        Label {
                            text: dialog.money(share.modelData)
                            font.bold: true
                            font.pixelSize: Theme.fontMedium
                            color: share.done ? Theme.muted : Theme.primary
                        }
                        SalesButton {
                            objectName: "splitPayShare_" + share.index
                            Accessible.name: qsTr("ຈ່າຍສ່ວນທີ ") + (share.index + 1)
                            implicitWidth: 96
                            implicitHeight: 44
                            text: share.done ? qsTr("✓ ຈ່າຍແລ້ວ") : qsTr("ຈ່າຍ")
                            filled: !share.done
                            enabled: !share.done && share.index === dialog.paidShares && !dialog.vm.processing
                            onClicked: {
                                dialog.payingShare = share.index
                                dialog.vm.takeShare(share.modelData, share.index + 1, dialog.plan.length)
                                dialog.payPart(qsTr("ໂຕະ ") + dialog.vm.tableNumber + qsTr(" · ສ່ວນທີ ") + (share.index + 1)
                                               + "/" + dialog.plan.length)
                            }
                        }
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        SalesButton {
            objectName: "splitClose"
            text: qsTr("ປິດ")
            flat: true
            onClicked: dialog.close()
        }
    }
}
