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
            color: Theme.textOnPrimary
            size: 72
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: true
            Material.accent: Theme.textOnPrimary
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("ລະບົບ POS ຮ້ານອາຫານ")
            color: Theme.textOnPrimary
            font.pixelSize: Theme.fontHeading
        }
    }
}
