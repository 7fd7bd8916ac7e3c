import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The owner's back office (stand-in until the real one arrives): signs out, and opens the
// cashier shell on top so the owner can sell at the counter.
Page {
    id: owner
    objectName: "ownerScreen"
    signal openCashierRequested()

    header: ScreenHeader {
        title: "Zolvo Lite"
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "ໜ້າຫຼັກຂອງເຈົ້າຂອງຮ້ານຈະສະແດງຢູ່ບ່ອນນີ້"
            color: Theme.muted
            font.pixelSize: 16
        }
        BusyButton {
            objectName: "openCashierButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 220
            text: "ຮັບເງິນ"
            onClicked: owner.openCashierRequested()
        }
        BusyButton {
            objectName: "ownerSignOutButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 220
            text: "ອອກຈາກລະບົບ"
            fill: Theme.secondary
            onClicked: App.signOut()
        }
    }
}
