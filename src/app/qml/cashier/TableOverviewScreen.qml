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

    header: ToolBar {
        background: Rectangle {
            implicitHeight: 60
            color: Theme.primary
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 4

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    objectName: "shopTitle"
                    Layout.fillWidth: true
                    text: vm.shopTitle
                    color: "white"
                    font.bold: true
                    font.pixelSize: 19
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "signedInName"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: App.auth.displayName
                    color: "#D7CCC8"
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
            Repeater {
                model: [{ name: "reloadButton", symbol: "refresh", tip: "ໂຫລດໃໝ່" },
                        { name: "walkInButton", symbol: "cash-register", tip: "ຮັບເງິນ (Walk-in)" },
                        { name: "signOutButton", symbol: "logout", tip: "ອອກຈາກລະບົບ" }]
                delegate: ToolButton {
                    required property var modelData
                    objectName: modelData.name
                    implicitWidth: 48
                    implicitHeight: 48
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: modelData.tip
                    ToolTip.visible: hovered
                    ToolTip.text: modelData.tip
                    ToolTip.delay: 500
                    contentItem: Item {
                        TablesSymbol {
                            anchors.centerIn: parent
                            name: modelData.symbol
                            color: "white"
                            size: 24
                        }
                    }
                    onClicked: {
                        if (modelData.name === "reloadButton")
                            vm.load()
                        else if (modelData.name === "walkInButton")
                            App.navigator.openWalkIn()
                        else
                            App.signOut()
                    }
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

    ColumnLayout {
        objectName: "tablesError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        visible: !vm.loading && vm.errorText !== ""
        spacing: 16

        ErrorIcon {
            Layout.alignment: Qt.AlignHCenter
            size: 56
        }
        Label {
            objectName: "tablesErrorText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: vm.errorText
            color: Theme.error
            font.pixelSize: 16
        }
        Button {
            objectName: "tablesRetryButton"
            Layout.alignment: Qt.AlignHCenter
            implicitHeight: 48
            topInset: 0
            bottomInset: 0
            text: "ລອງໃໝ່"
            highlighted: true
            focusPolicy: Qt.StrongFocus
            Accessible.name: text
            leftPadding: 16
            rightPadding: 20
            contentItem: Row {
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "refresh"
                    color: "white"
                    size: 20
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "ລອງໃໝ່"
                    color: "white"
                }
            }
            onClicked: vm.load()
        }
    }

    Label {
        objectName: "noTablesText"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: !vm.loading && vm.errorText === "" && vm.cards.count === 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "ຍັງບໍ່ມີໂຕະ.\nກະລຸນາສ້າງໂຕະໃນໜ້າ \"ຈັດການໂຕະ\" ຂອງເຈົ້າຂອງ."
        color: Theme.muted
        font.pixelSize: 16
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
        Accessible.name: "ໂຕະ"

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

    TablesSymbol {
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
