import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material

// A raised dark-brown button that, while its flow runs, is disabled and shows a small white
// spinner in place of its caption: one tap starts one flow.
Button {
    id: button
    property bool busy: false
    property color fill: Theme.primary

    enabled: !busy
    topInset: 0
    bottomInset: 0
    highlighted: true
    Material.accent: fill
    Material.foreground: Theme.textOnPrimary
    font.family: Theme.fontFamily
    font.pixelSize: 16
    Accessible.name: text
    Accessible.description: busy ? "ກຳລັງດຳເນີນການ" : ""

    contentItem: Item {
        implicitWidth: caption.implicitWidth
        implicitHeight: Math.max(caption.implicitHeight, 22)
        Label {
            id: caption
            anchors.centerIn: parent
            visible: !button.busy
            text: button.text
            font: button.font
            color: Theme.textOnPrimary
        }
        BusyIndicator {
            objectName: "busySpinner"
            anchors.centerIn: parent
            visible: button.busy
            running: button.busy
            width: 26
            height: 26
            Material.accent: Theme.textOnPrimary
        }
    }
    background: Rectangle {
        implicitHeight: 48
        radius: 8
        color: button.busy ? Qt.lighter(button.fill, 1.35) : button.down ? Qt.darker(button.fill, 1.2) : button.fill
        opacity: button.enabled || button.busy ? 1 : 0.5
    }
}
