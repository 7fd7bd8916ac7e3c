import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The cashier's home: a card per active dining table, free or occupied, refreshed every 10
// seconds. A free table starts an order for it, an occupied one opens its order; the walk-in
// button starts a sale without a table.
Page {
    id: screen
    objectName: "tableOverviewScreen"

    readonly property alias viewModel: vm

    TableOverviewViewModel {
        id: vm
        context: App
    }

    // The order-taking screen and the order dialog open through the navigator, above the shell;
    // the cards are read afresh when they close.
    Connections {
        target: App.navigator
        function onReturned() { vm.load() }
    }

    function onTableTap(tableId, tableNumber, occupied, orderId) {
        if (occupied)
            App.navigator.openTableOrder(tableId, tableNumber, orderId)
        else
            App.navigator.openTable(tableId, tableNumber)
    }

    header: ScreenHeader {
        title: vm.shopTitle
        titleName: "shopTitle"
        subtitle: App.auth.displayName
        subtitleName: "signedInName"

        // The walk-in sale is the counter's most frequent start: a labelled button a finger finds,
        // not a symbol whose tooltip a touch screen never shows.
        AbstractButton {
            id: walkIn
            objectName: "walkInButton"
            text: qsTr("ຮັບເງິນ (Walk-in)")
            Accessible.name: text
            focusPolicy: Qt.StrongFocus
            implicitHeight: 44
            implicitWidth: walkInRow.implicitWidth + 28
            Layout.rightMargin: 4
            onClicked: App.navigator.openWalkIn()
            background: Rectangle {
                radius: 22
                color: walkIn.down ? Theme.surfaceWarm : Theme.surface
            }
            contentItem: Item {
                Row {
                    id: walkInRow
                    anchors.centerIn: parent
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "cash-register"
                        color: Theme.primary
                        size: 22
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.width > 520 ? walkIn.text : qsTr("ຮັບເງິນ")
                        color: Theme.primary
                        font.bold: true
                        font.pixelSize: Theme.fontLarge
                    }
                }
            }
        }
        ShiftButton {}
        Repeater {
            model: [{ name: "reloadButton", symbol: "refresh", tip: qsTr("ໂຫລດໃໝ່") },
                    { name: "signOutButton", symbol: "logout", tip: qsTr("ອອກຈາກລະບົບ") }]
            delegate: IconButton {
                required property var modelData
                objectName: modelData.name
                implicitWidth: 48
                implicitHeight: 48
                focusPolicy: Qt.StrongFocus
                iconName: modelData.symbol
                iconColor: Theme.textOnPrimary
                tip: modelData.tip
                onClicked: {
                    if (modelData.name === "reloadButton")
                        vm.load()
                    else
                        App.signOut()
                }
            }
        }
    }

    background: Rectangle {
        color: Theme.background
    }

    BusyIndicator {
        objectName: "tablesLoading"
        anchors.centerIn: parent
        visible: vm.loading
        running: vm.loading
    }

    ErrorView {
        objectName: "tablesError"
        anchors.fill: parent
        visible: !vm.loading && vm.errorText !== ""
        message: vm.errorText
        onRetryRequested: vm.load()
    }

    Label {
        objectName: "noTablesText"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: !vm.loading && vm.errorText === "" && vm.cards.count === 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("ຍັງບໍ່ມີໂຕະ.\nກະລຸນາສ້າງໂຕະໃນໜ້າ \"ຈັດການໂຕະ\" ຂອງເຈົ້າຂອງ.")
        color: Theme.muted
        font.pixelSize: Theme.fontLarge
    }

    GridView {
        id: grid
        objectName: "tableGrid"
        readonly property int gap: 12
        readonly property int columns: Math.max(1, Math.ceil((width + gap) / (200 + gap)))
        readonly property real cardWidth: (width - (columns - 1) * gap) / columns

        anchors.fill: parent
        anchors.margins: 16
        // The trailing gap of the last column sits inside the right margin.
        anchors.rightMargin: 16 - gap
        visible: !vm.loading && vm.errorText === "" && vm.cards.count > 0
        model: vm.cards
        cellWidth: cardWidth + gap
        cellHeight: cardWidth / 1.05 + gap
        clip: false
        keyNavigationEnabled: true
        activeFocusOnTab: true
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: qsTr("ໂຕະ")

        // Pulling the grid down past its top and letting go reloads it.
        onDragEnded: if (verticalOvershoot < -64) vm.load()

        delegate: TableCard {
            objectName: "tableCard_" + number
            width: grid.cardWidth
            height: grid.cardWidth / 1.05
            focus: GridView.isCurrentItem
            onClicked: {
                grid.currentIndex = index
                screen.onTableTap(tableId, number, occupied, orderId)
            }
        }
    }

    Icon {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        visible: grid.verticalOvershoot < -16
        opacity: Math.min(1, -grid.verticalOvershoot / 64)
        rotation: -grid.verticalOvershoot * 3
        name: "refresh"
        color: Theme.primary
        size: 28
    }
}
