import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The cashier's home: the table overview and the sales report, with a side rail when the window
// is wider than Theme.railBreakpoint and a bottom bar otherwise.
AdaptiveShell {
    id: shell
    objectName: "cashierMainScreen"

    /// True when opened over the owner's back office: both forms then offer the way back.
    property bool openedOnTop: false
    /// 0 = tables, 1 = report.
    property int selectedTab: 0
    /// Identity of the report page; a new value makes it start afresh.
    property int reportKey: 0
    signal closeRequested()

    entries: [
        { caption: qsTr("ໂຕະ"), icon: "table", selectedIcon: "table-filled" },
        { caption: qsTr("ລາຍງານ"), icon: "chart", selectedIcon: "chart-filled" }
    ]
    currentIndex: selectedTab
    showHome: openedOnTop
    onEntrySelected: index => selectTab(index)
    onHomeRequested: closeRequested()
    Component.onCompleted: forceActiveFocus()

    /// The tab handler: every selection of the report starts it afresh.
    function selectTab(index) {
        if (index === 1)
            reportKey += 1
        selectedTab = index
    }

    // Wide: only the selected page exists, built afresh on each switch.
    // Narrow: both stay alive on top of each other, only the selected one visible.
    Loader {
        anchors.fill: parent
        active: !shell.wide || shell.selectedTab === 0
        visible: shell.selectedTab === 0
        sourceComponent: TableOverviewScreen {}
    }
    Repeater {
        model: !shell.wide || shell.selectedTab === 1 ? [shell.reportKey] : []
        delegate: CashierReportScreen {
            required property int modelData
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            reportKey: modelData
            visible: shell.selectedTab === 1
        }
    }
}
