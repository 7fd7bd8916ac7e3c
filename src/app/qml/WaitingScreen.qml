import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Shown while the remembered user is being restored.
Rectangle {
    objectName: "waitingScreen"
    color: Theme.primary

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 20

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "restaurant"
            color: "white"
            size: 72
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: true
            Material.accent: "white"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "ລະບົບ POS ຮ້ານອາຫານ"
            color: "white"
            font.pixelSize: 20
        }
    }
}
