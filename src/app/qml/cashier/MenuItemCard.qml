import QtQuick
import Zolvo
import QtQuick.Controls

// One menu item on the grid: picture (or placeholder), names, price; sold-out items are covered
// and ignore taps.
AbstractButton {
    id: card
    property string itemId
    property string nameLao
    property string nameZh
    property string nameEn
    property string priceText
    property url imageUrl
    property bool available: true

    objectName: "menuItemCard"
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: available ? nameLao + ", " + priceText : nameLao + qsTr(", ໝົດແລ້ວ")

    background: Rectangle {
        radius: Theme.cardRadius
        color: card.down && card.available ? Theme.surfaceWarm : Theme.surface
        border.color: card.hovered && card.available ? Theme.borderWarm : Theme.line
    }

    contentItem: Item {
        clip: true
        Column {
            id: texts
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            spacing: 0
            Label {
                width: parent.width
                text: card.nameLao
                font.bold: true
                font.pixelSize: Theme.fontBody
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                width: parent.width
                visible: card.nameZh !== ""
                text: card.nameZh
                color: Theme.textSoft
                font.pixelSize: Theme.fontCaption
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                width: parent.width
                visible: card.nameEn !== ""
                text: card.nameEn
                color: Theme.hint
                font.pixelSize: Theme.fontTiny
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item { width: 1; height: 2 }
            Label {
                objectName: "priceLabel"
                width: parent.width
                text: card.priceText
                color: Theme.primary
                font.pixelSize: Theme.fontBody
                font.bold: true
            }
        }
        Rectangle {
            id: pictureArea
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: texts.top
            anchors.bottomMargin: 6
            radius: Theme.cardRadius
            color: Theme.lineWarm
            clip: true
            Icon {
                anchors.centerIn: parent
                visible: picture.status !== Image.Ready
                // Neutral: the same for a coffee as for a dish.
                name: "image"
                color: Theme.secondary
                size: Math.min(48, Math.max(16, pictureArea.height * 0.5))
            }
            Image {
                id: picture
                objectName: "itemPicture"
                anchors.fill: parent
                visible: status === Image.Ready
                source: card.imageUrl
                fillMode: Image.PreserveAspectCrop
                // Decoded at the card's size on a worker thread, so a big menu scrolls smoothly.
                asynchronous: true
                sourceSize.width: Math.ceil(pictureArea.width)
                sourceSize.height: Math.ceil(pictureArea.height)
                cache: true
            }
        }
    }

    Rectangle {
        objectName: "soldOutOverlay"
        anchors.fill: parent
        visible: !card.available
        radius: Theme.cardRadius
        color: Theme.scrim
        Label {
            anchors.centerIn: parent
            text: qsTr("ໝົດແລ້ວ")
            color: Theme.textOnPrimary
            font.bold: true
            font.pixelSize: Theme.fontLarge
        }
    }

    HoverHandler {
        cursorShape: card.available ? Qt.PointingHandCursor : Qt.ForbiddenCursor
    }
}
