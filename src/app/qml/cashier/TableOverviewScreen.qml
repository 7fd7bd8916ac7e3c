import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The cashier's table overview (stand-in until the real overview arrives): its top bar with the
// signed-in cashier and the sign-out button.
Page {
    objectName: "tableOverviewScreen"

    header: ScreenHeader {
        title: "ໂຕະ"
    }

    Label {
        anchors.centerIn: parent
        text: "ພາບລວມໂຕະຈະສະແດງຢູ່ບ່ອນນີ້"
        color: Theme.muted
        font.pixelSize: 16
    }
}
