import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material

// The walk-in table choice in the cart panel's header.
Item {
    id: selector
    objectName: "tableNumberSelector"
    property CashierScreenViewModel model
    implicitWidth: model && !model.tablesLoading && model.tableLabels.length > 0 ? combo.implicitWidth
                 : noTables.implicitWidth
    implicitHeight: 44
    property real comboWidth: 120

    BusyIndicator {
        anchors.verticalCenter: parent.verticalCenter
        visible: selector.model && selector.model.tablesLoading
        running: visible
        width: 24
        height: 24
        Material.accent: Theme.textOnPrimary
    }
    Label {
        id: noTables
        objectName: "noTablesLabel"
        anchors.verticalCenter: parent.verticalCenter
        visible: selector.model && !selector.model.tablesLoading && selector.model.tableLabels.length === 0
        text: qsTr("ບໍ່ມີໂຕະ")
        color: Theme.borderWarm
        font.pixelSize: Theme.fontBody
    }
    ComboBox {
        id: combo
        objectName: "tableCombo"
        anchors.verticalCenter: parent.verticalCenter
        visible: selector.model && !selector.model.tablesLoading && selector.model.tableLabels.length > 0
        implicitWidth: selector.comboWidth
        height: 44
        model: selector.model ? selector.model.tableLabels : []
        currentIndex: selector.model ? selector.model.selectedTableIndex : -1
        Accessible.name: qsTr("ໂຕະ: ") + displayText
        background: Rectangle {
            radius: 6
            color: combo.down ? Theme.primaryPressed : "transparent"
            border.color: Theme.borderWarmStrong
        }
        // A plain caption (not the style's text field), white on the brown header.
        contentItem: Label {
            leftPadding: 8
            rightPadding: 22
            text: combo.displayText
            color: Theme.textOnPrimary
            font.bold: true
            font.pixelSize: Theme.fontBody
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        indicator: Icon {
            x: combo.width - width - 6
            y: (combo.height - height) / 2
            name: "dropdown"
            color: Theme.textOnPrimary
            size: 18
        }
        onActivated: index => selector.model.selectTable(index)
    }
}
