import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The menu side of the order-taking screen: the category chips and the grid of item cards.
Item {
    id: grid
    objectName: "menuGrid"
    property CashierScreenViewModel model
    // As many columns as cards of at least minCardWidth fit: a counter screen shows 12 to 20
    // items without scrolling. The picture is a wide strip (about a third of the card's width in
    // height); the names and the price sit under it, readable at arm's length.
    readonly property int minCardWidth: 150
    readonly property int columns: Math.max(2, Math.floor((width - 8) / minCardWidth))
    readonly property int textHeight: 92

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: chips
            objectName: "categoryChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            orientation: ListView.Horizontal
            spacing: 8
            leftMargin: 8
            rightMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: grid.model ? grid.model.categories : null
            header: Item {
                width: allChip.width + 8
                height: 44
                CategoryChip {
                    id: allChip
                    objectName: "chipAll"
                    text: qsTr("ທັງໝົດ")
                    selected: grid.model && grid.model.menu.selectedCategoryId === ""
                    onClicked: grid.model.menu.selectedCategoryId = ""
                }
            }
            delegate: CategoryChip {
                required property string categoryId
                required property string nameLao
                text: nameLao
                selected: grid.model.menu.selectedCategoryId === categoryId
                onClicked: grid.model.menu.selectedCategoryId = categoryId
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.line
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "menuLoading"
                anchors.centerIn: parent
                visible: grid.model && grid.model.loading
                running: visible
            }
            Label {
                objectName: "noItemsLabel"
                anchors.centerIn: parent
                visible: grid.model && !grid.model.loading && grid.model.menu.count === 0
                text: qsTr("ບໍ່ມີລາຍການ")
                color: Theme.muted
                font.pixelSize: Theme.fontLarge
            }
            GridView {
                id: cards
                objectName: "menuItems"
                anchors.fill: parent
                anchors.margins: 8
                visible: grid.model && !grid.model.loading && grid.model.menu.count > 0
                clip: true
                // Cells carry the 8-pixel gap; the last column's gap sits outside the view.
                anchors.rightMargin: 0
                anchors.bottomMargin: 0
                cellWidth: Math.floor((grid.width - 8) / grid.columns)
                cellHeight: Math.floor((cellWidth - 8) * 0.36) + grid.textHeight + 8
                cacheBuffer: cellHeight * 2
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                model: grid.model ? grid.model.menu : null
                delegate: Item {
                    required property string itemId
                    required property string nameLao
                    required property string nameZh
                    required property string nameEn
                    required property string priceText
                    required property url imageUrl
                    required property bool available
                    width: cards.cellWidth
                    height: cards.cellHeight
                    MenuItemCard {
                        x: 0
                        y: 0
                        width: parent.width - 8
                        height: parent.height - 8
                        itemId: parent.itemId
                        nameLao: parent.nameLao
                        nameZh: parent.nameZh
                        nameEn: parent.nameEn
                        priceText: parent.priceText
                        imageUrl: parent.imageUrl
                        available: parent.available
                        onClicked: grid.model.addItem(itemId)
                    }
                }
            }
        }
    }
}
