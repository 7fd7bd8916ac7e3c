import QtQuick
import Zolvo
import QtQuick.Layouts

// The receipt the current settings print, drawn as the printer gets it, redrawn as they change.
SettingsCard {
    property alias image: preview.image
    objectName: "previewCard"
    title: qsTr("ຕົວຢ່າງໃບບິນ")
    iconName: "receipt"

    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: preview.scaledHeight
        SettingsReceiptPreview {
            id: preview
            objectName: "receiptPreview"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 360)
            height: scaledHeight
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("ຕົວຢ່າງໃບບິນ")
        }
    }
}
