import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// A receipt picture tile: the picture scaled into a box 120 pixels high (a broken-picture symbol
// when it cannot be shown), or an add-picture symbol; tapping it asks for a picture.
AbstractButton {
    id: tile
    property url source
    property string caption

    implicitHeight: 120 + captionLabel.implicitHeight + 24
    focusPolicy: Qt.StrongFocus
    text: caption
    Accessible.role: Accessible.Button
    Accessible.name: caption

    background: Rectangle {
        radius: 10
        color: tile.hovered ? Theme.surfaceSubtle : Theme.surfaceHover
        border.width: 1
        border.color: Theme.lineWarm
    }
    contentItem: ColumnLayout {
        spacing: 8
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 120
            Image {
                id: picture
                anchors.fill: parent
                visible: tile.source.toString() !== "" && status === Image.Ready
                source: tile.source
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                cache: false
                sourceSize.height: 240
            }
            Icon {
                anchors.centerIn: parent
                visible: !picture.visible
                name: tile.source.toString() === "" ? "add-photo"
                    : picture.status === Image.Error ? "broken-image" : ""
                color: Theme.muted
                size: 44
            }
        }
        Label {
            id: captionLabel
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: tile.caption
            font.pixelSize: Theme.fontBody
        }
    }
}
