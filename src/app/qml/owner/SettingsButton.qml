import QtQuick
import Zolvo

// A card button of the settings page: the shared busy button with a focus ring for keyboard use,
// pressed by Enter as well as Space.
BusyButton {
    id: button
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: 11
        color: "transparent"
        border.width: 3
        border.color: Theme.secondary
        visible: button.visualFocus
    }
}
