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
    font.pixelSize: Theme.fontLarge
    Accessible.name: text
    Accessible.description: busy ? qsTr("ກຳລັງດຳເນີນການ") : ""

    // While busy the caption stays, with a turning symbol beside it, so the button never looks empty.
    contentItem: Item {
        implicitWidth: captionRow.implicitWidth
        implicitHeight: Math.max(caption.implicitHeight, 22)
        Row {
            id: captionRow
            anchors.centerIn: parent
            spacing: 8
            Icon {
                objectName: "busySpinner"
                anchors.verticalCenter: parent.verticalCenter
                visible: button.busy
                name: "refresh"
                color: Theme.textOnPrimary
                size: 20
                RotationAnimator on rotation {
                    running: button.busy
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                }
            }
            Label {
                id: caption
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: Theme.textOnPrimary
            }
        }
    }
    background: Rectangle {
        implicitHeight: 48
        radius: 8
        color: button.busy ? Qt.lighter(button.fill, 1.2) : button.down ? Qt.darker(button.fill, 1.2) : button.fill
        opacity: button.enabled || button.busy ? 1 : 0.5
    }
}
