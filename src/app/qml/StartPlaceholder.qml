import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The first screen until the sign-in gate takes its place.
Rectangle {
    color: Theme.primary

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "🍽"
            color: Theme.textOnPrimary
            font.pixelSize: 56
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "ລະບົບ POS ຮ້ານອາຫານ"
            color: Theme.textOnPrimary
            font.pixelSize: 28
            font.bold: true
        }
    }
}
