import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// One cart line in the panel: name, minus, quantity, plus, amount, and the note line.
Item {
    id: row
    property string itemId
    property string nameLao
    property int quantity
    property string amountText
    property string note
    signal increase()
    signal decrease()
    signal editNote()

    objectName: "cartItemRow"
    implicitHeight: column.implicitHeight + 4
    // Narrow panels give the name a line of its own above the quantity controls.
    readonly property bool narrow: width < 330

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 0

        Label {
            Layout.fillWidth: true
            visible: row.narrow
            text: row.nameLao
            font.weight: Font.Medium
            font.pixelSize: Theme.fontBody
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                visible: !row.narrow
                text: row.nameLao
                font.weight: Font.Medium
                font.pixelSize: Theme.fontBody
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            QtyButton {
                objectName: "minusButton"
                symbol: "minus"
                tone: Theme.error
                Accessible.name: qsTr("ລົດ ") + row.nameLao
                onClicked: row.decrease()
            }
            Label {
                objectName: "quantityLabel"
                Layout.minimumWidth: 20
                horizontalAlignment: Text.AlignHCenter
                text: row.quantity
                font.bold: true
                font.pixelSize: Theme.fontMedium
            }
            QtyButton {
                objectName: "plusButton"
                symbol: "plus"
                tone: Theme.primary
                Accessible.name: qsTr("ເພີ່ມ ") + row.nameLao
                onClicked: row.increase()
            }
            Item { Layout.fillWidth: true; visible: row.narrow }
            Label {
                objectName: "lineAmount"
                Layout.preferredWidth: 90
                horizontalAlignment: Text.AlignRight
                text: row.amountText
                font.pixelSize: Theme.fontBody
                elide: Text.ElideLeft
            }
        }
        AbstractButton {
            id: noteButton
            objectName: "noteButton"
            Layout.fillWidth: true
            implicitHeight: 44
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("ໝາຍເຫດ: ") + (row.note !== "" ? row.note : qsTr("ເພີ່ມໝາຍເຫດ...")) + " (" + row.nameLao + ")"
            onClicked: row.editNote()
            background: Item {}
            contentItem: RowLayout {
                spacing: 4
                Icon {
                    name: "note"
                    size: 14
                    color: Theme.hint
                }
                Label {
                    objectName: "noteText"
                    Layout.fillWidth: true
                    text: row.note !== "" ? row.note : qsTr("ເພີ່ມໝາຍເຫດ...")
                    color: row.note !== "" ? Theme.textSoft : Theme.fieldBorder
                    font.italic: row.note === ""
                    font.pixelSize: Theme.fontSmall
                    elide: Text.ElideRight
                }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
