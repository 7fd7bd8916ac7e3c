import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A white card centred on a light grey page, scrolling when the window is too short for it. Its
// content is a column: put the rows straight inside.
Rectangle {
    id: page
    /// The card's widest width; narrower windows keep a 16 px margin on each side.
    property real maxCardWidth: 420
    default property alias content: column.data

    color: Theme.surfaceSubtle

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, card.height + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Pane {
            id: card
            anchors.centerIn: parent
            width: Math.min(page.maxCardWidth, flick.width - 32)
            padding: 28
            Material.elevation: 4
            background: Rectangle {
                color: Theme.surface
                radius: Theme.cardRadius
                border.color: Theme.line
            }

            ColumnLayout {
                id: column
                width: parent.width
                spacing: 14
            }
        }
    }
}
