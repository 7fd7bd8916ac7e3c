import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// Today's business: sales and order count, best sellers and the latest orders. A progress
// indicator until the first load, the error panel when that fails, the figures afterwards.
Item {
    id: page
    objectName: "dashboardPage"
    required property DashboardViewModel viewModel

    BusyIndicator {
        objectName: "dashboardLoading"
        anchors.centerIn: parent
        visible: page.viewModel.loading
        running: visible
    }

    ErrorView {
        anchors.fill: parent
        visible: !page.viewModel.loading && !page.viewModel.hasData && page.viewModel.errorText !== ""
        message: page.viewModel.errorText
        onRetryRequested: page.viewModel.load()
    }

    Flickable {
        id: scroller
        objectName: "dashboardContent"
        anchors.fill: parent
        visible: !page.viewModel.loading && (page.viewModel.hasData || page.viewModel.errorText === "")
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        // Pulling the page down past the mark and letting go reloads it.
        readonly property bool pulledFar: contentY < -72
        onDragEnded: if (pulledFar) page.viewModel.load()

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -scroller.contentY - 40
            visible: scroller.contentY < -8
            name: "refresh"
            color: scroller.pulledFar ? Theme.primary : Theme.muted
            size: 28
        }

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 12

            LeftOutNotice { text: page.viewModel.leftOutText }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 12
                DashboardFigureCard {
                    objectName: "todaySalesCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    iconName: "money"
                    label: qsTr("ຍອດຂາຍມື້ນີ້")
                    value: page.viewModel.todaySalesText
                    tint: Theme.success
                }
                DashboardFigureCard {
                    objectName: "todayOrdersCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    iconName: "receipt"
                    label: qsTr("ອໍເດີທັງໝົດ")
                    value: page.viewModel.todayOrdersText
                    tint: Theme.info
                }
            }

            DashboardSectionTitle {
                visible: page.viewModel.hasTopItems
                text: qsTr("ເມນູຂາຍດີ")
            }
            DashboardCard {
                objectName: "topItemsCard"
                visible: page.viewModel.hasTopItems
                Layout.fillWidth: true
                Repeater {
                    model: page.viewModel.topItems
                    delegate: DashboardTopItemRow {
                        width: parent ? parent.width : 0
                    }
                }
            }

            DashboardSectionTitle {
                text: qsTr("ອໍເດີລ່າສຸດ")
            }
            DashboardCard {
                objectName: "recentOrdersCard"
                visible: page.viewModel.hasRecentOrders
                Layout.fillWidth: true
                Repeater {
                    model: page.viewModel.recentOrders
                    delegate: DashboardOrderRow {
                        width: parent ? parent.width : 0
                    }
                }
            }
            Label {
                objectName: "noOrdersLabel"
                visible: !page.viewModel.hasRecentOrders
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("ຍັງບໍ່ມີອໍເດີມື້ນີ້")
                color: Theme.muted
                font.pixelSize: Theme.fontMedium
            }

            Label {
                Layout.fillWidth: true
                Layout.topMargin: 8
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("ໜ້ານີ້ຈະໂຫລດໃໝ່ທຸກ 30 ວິນາທີ")
                color: Theme.muted
                font.pixelSize: Theme.fontSmall
            }
        }
    }
}
