import QtQuick
import Zolvo

// A white rounded card whose children stand one below the other.
Rectangle {
    default property alias rows: column.data
    implicitHeight: column.implicitHeight + 8
    radius: Theme.cardRadius
    color: Theme.surface
    border.color: Theme.surfaceWarm

    Column {
        id: column
        x: 0
        y: 4
        width: parent.width
    }
}
