import QtQuick
import Zolvo

// A white rounded card of a back-office list.
Rectangle {
    radius: Theme.cardRadius
    color: Theme.surface
    border.width: 1
    border.color: Theme.cardBorder
}
