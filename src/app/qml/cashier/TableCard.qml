import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// One dining table in the overview: green and "ວ່າງ" when free; orange with the line count and
// the order's total when occupied. A tap (or Enter) asks to open it.
AbstractButton {
    id: card
    // One row of the overview's card model.
    required property int index
    required property var tableId
    required property string number
    required property bool occupied
    required property string lineCountText
    required property string totalText
    required property var orderId

    readonly property color tone: occupied ? Theme.warning : Theme.success

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("ໂຕະ ") + number + ", " + (occupied ? lineCountText + ", " + totalText : qsTr("ວ່າງ"))

    background: Rectangle {
        radius: Theme.cardRadius
        color: card.down ? Qt.darker(Theme.surface, 1.06) : card.hovered ? Theme.surfaceHover : Theme.surface
        border.width: 2
        border.color: Qt.lighter(card.tone, 1.6)
    }

    contentItem: ColumnLayout {
        spacing: 4
        Item { Layout.fillHeight: true }
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "table-filled"
            color: card.tone
            size: Math.max(28, Math.min(48, card.height * 0.26))
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: card.width - 16
            elide: Text.ElideRight
            text: qsTr("ໂຕະ ") + card.number
            font.bold: true
            font.pixelSize: Theme.fontTitle
        }
        Label {
            visible: card.occupied
            Layout.alignment: Qt.AlignHCenter
            text: card.lineCountText
            color: Theme.muted
            font.pixelSize: Theme.fontBody
        }
        Label {
            visible: card.occupied
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: card.width - 12
            elide: Text.ElideRight
            text: card.totalText
            color: Theme.warning
            font.bold: true
            font.pixelSize: Theme.fontMedium
        }
        Label {
            visible: !card.occupied
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("ວ່າງ")
            color: Theme.success
            font.pixelSize: Theme.fontMedium
        }
        Item { Layout.fillHeight: true }
    }

}
