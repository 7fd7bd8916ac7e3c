import QtQuick
import Zolvo

// A red round error symbol drawn without an icon font.
Rectangle {
    property int size: 64
    width: size
    height: size
    radius: size / 2
    color: Theme.error
    Accessible.role: Accessible.Graphic
    Accessible.name: "Error"

    Text {
        anchors.centerIn: parent
        text: "!"
        color: "white"
        font.pixelSize: parent.size * 0.65
        font.bold: true
    }
}
