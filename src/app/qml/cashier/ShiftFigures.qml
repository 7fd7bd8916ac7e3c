pragma ComponentBehavior: Bound
import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// A shift's figures: what each payment method brought in, then the drawer from the starting cash
// to the cash it should hold. With `counting`, the methods show expected, counted and difference:
// only the cash is counted, the others show what was taken.
ColumnLayout {
    id: figures
    required property ShiftViewModel shift
    property bool counting: false
    spacing: 4

    function differenceColor(sign) {
        return sign < 0 ? Theme.error : sign > 0 ? Theme.warning : Theme.success
    }

    Label { text: qsTr("ຍອດຮັບຕາມວິທີຊຳລະ"); font.bold: true; color: Theme.primary }
    // A row per method; the number columns keep one width so the amounts line up.
    component MethodRow: RowLayout {
        id: row
        property string label
        property string second
        property string third
        property string fourth
        property bool header: false
        property color fourthColor: Theme.textBody
        Layout.fillWidth: true
        spacing: 8
        Label {
            text: row.label
            Layout.fillWidth: true
            elide: Text.ElideRight
            color: row.header ? Theme.muted : Theme.textBody
            font.pixelSize: row.header ? Theme.fontCaption : Theme.fontBody
        }
        Label {
            text: row.second
            Layout.preferredWidth: figures.counting ? figures.amountWidth : 44
            horizontalAlignment: Text.AlignRight
            color: row.header ? Theme.muted : Theme.textBody
            font.pixelSize: row.header ? Theme.fontCaption : Theme.fontBody
        }
        Label {
            text: row.third
            visible: figures.counting
            Layout.preferredWidth: figures.amountWidth
            horizontalAlignment: Text.AlignRight
            color: row.header ? Theme.muted : Theme.textBody
            font.pixelSize: row.header ? Theme.fontCaption : Theme.fontBody
        }
        Label {
            text: row.fourth
            Layout.preferredWidth: figures.amountWidth
            horizontalAlignment: Text.AlignRight
            color: row.header ? Theme.muted : row.fourthColor
            font.bold: !row.header && figures.counting
            font.pixelSize: row.header ? Theme.fontCaption : Theme.fontBody
        }
    }
    readonly property int amountWidth: Math.max(96, Math.min(140, (width - 120) / 3))

    MethodRow {
        header: true
        label: qsTr("ວິທີ")
        second: figures.counting ? qsTr("ຄວນມີ") : qsTr("ຄັ້ງ")
        third: qsTr("ນັບໄດ້")
        fourth: figures.counting ? qsTr("ສ່ວນຕ່າງ") : qsTr("ຍອດ")
    }
    Repeater {
        model: figures.shift.methodRows
        delegate: MethodRow {
            required property var modelData
            objectName: "shiftMethod_" + modelData.code
            label: modelData.label
            second: figures.counting ? modelData.expected : String(modelData.payments)
            third: modelData.counted
            fourth: figures.counting ? modelData.difference : modelData.amount
            fourthColor: figures.counting && modelData.code === "cash"
                         ? figures.differenceColor(figures.shift.differenceSign) : Theme.textBody
        }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: !figures.counting
        Label { text: qsTr("ລວມ"); font.bold: true; Layout.fillWidth: true }
        Label { objectName: "shiftTotal"; text: figures.shift.totalText; font.bold: true }
    }
    Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; Layout.topMargin: 4; Layout.bottomMargin: 4; color: Theme.lineWarm }

    Label { text: qsTr("ເງິນສົດໃນລິ້ນຊັກ"); font.bold: true; color: Theme.primary }
    Repeater {
        model: figures.shift.cashRows
        delegate: RowLayout {
            id: cashLine
            required property var modelData
            Layout.fillWidth: true
            Label { text: cashLine.modelData.label; Layout.fillWidth: true; color: Theme.textBody }
            Label { text: cashLine.modelData.amount; color: Theme.textBody }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Label { text: qsTr("ເງິນທີ່ຄວນມີ"); font.bold: true; Layout.fillWidth: true }
        Label { objectName: "shiftExpected"; text: figures.shift.expectedText; font.bold: true; font.pixelSize: Theme.fontLead }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: figures.shift.countedText !== ""
        Label { text: qsTr("ເງິນທີ່ນັບໄດ້"); Layout.fillWidth: true }
        Label { objectName: "shiftCounted"; text: figures.shift.countedText; font.pixelSize: Theme.fontLead }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: figures.shift.differenceText !== ""
        Label { text: qsTr("ສ່ວນຕ່າງ"); font.bold: true; Layout.fillWidth: true }
        Label {
            objectName: "shiftDifference"
            text: figures.shift.differenceText
            font.bold: true
            font.pixelSize: Theme.fontLead
            color: figures.differenceColor(figures.shift.differenceSign)
        }
    }
}
