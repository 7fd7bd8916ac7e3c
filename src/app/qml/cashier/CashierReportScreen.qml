import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The cashier's sales report (stand-in until the real report arrives). The shell creates it anew
// for every selection of the report tab.
Page {
    objectName: "cashierReportScreen"
    property int reportKey: 0

    header: ScreenHeader {
        title: "ລາຍງານ"
    }

    Label {
        anchors.centerIn: parent
        text: "ລາຍງານການຂາຍຈະສະແດງຢູ່ບ່ອນນີ້"
        color: Theme.muted
        font.pixelSize: 16
    }
}
