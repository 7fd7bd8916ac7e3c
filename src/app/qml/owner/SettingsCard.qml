import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// One card of the settings page: a symbol and a bold title above a divider, then its content.
Rectangle {
    id: card
    property string title
    property string iconName
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 32
    radius: Theme.cardRadius
    color: Theme.surface
    border.color: Theme.surfaceWarm

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12
        RowLayout {
            spacing: 10
            Icon {
                name: card.iconName
                color: Theme.primary
                size: 24
            }
            Label {
                Layout.fillWidth: true
                text: card.title
                color: Theme.primary
                font.bold: true
                font.pixelSize: Theme.fontLead
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.surfaceWarm
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 12
        }
    }
}
