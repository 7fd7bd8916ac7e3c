import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material

// A button of the order-taking screen: Enter presses it like Space, the focus ring shows where the
// keyboard is, and its caption is its accessible name unless told otherwise.
Button {
    id: button
    property color tone: Theme.primary
    property bool filled: false
    property bool busy: false

    font.family: Theme.fontFamily
    font.pixelSize: 15
    implicitHeight: 48
    topInset: 2
    bottomInset: 2
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Material.accent: tone
    Material.foreground: filled ? "white" : tone
    highlighted: filled
    Material.background: filled ? tone : "transparent"

    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    SalesFocusRing {}
}
