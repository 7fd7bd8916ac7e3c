import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// One of today's figures: a symbol, a small grey label and the value large and bold in the
// card's colour.
Rectangle {
    id: card
    property string iconName
    property string label
    property string value
    property color tint: Theme.primary

    implicitHeight: 96
    radius: Theme.cardRadius
    color: Theme.surface
    border.color: Theme.surfaceWarm
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            radius: 24
            color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.12)
            Icon {
                anchors.centerIn: parent
                name: card.iconName
                color: card.tint
                size: 26
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: card.label
                color: Theme.muted
                font.pixelSize: Theme.fontCaption
                elide: Text.ElideRight
            }
            Label {
                objectName: "figureValue"
                Layout.fillWidth: true
                text: card.value
                color: card.tint
                font.bold: true
                font.pixelSize: Theme.fontHeadline
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 14
            }
        }
    }
}
