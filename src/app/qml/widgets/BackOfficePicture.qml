import QtQuick
import Zolvo

// A menu item's picture scaled to cover its square, decoded at the size shown; the light brown
// placeholder with a food symbol when there is none or the file cannot be read.
Rectangle {
    id: box
    property url source
    property real placeholderSize: 24

    radius: 8
    color: Theme.surfaceWarm
    clip: true
    Accessible.ignored: true

    Image {
        id: picture
        anchors.fill: parent
        source: box.source
        fillMode: Image.PreserveAspectCrop
        sourceSize: Qt.size(Math.ceil(box.width * 2), Math.ceil(box.height * 2))
        asynchronous: true
        visible: status === Image.Ready
    }
    Icon {
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready
        name: "restaurant"
        color: Theme.secondary
        size: box.placeholderSize
    }
}
