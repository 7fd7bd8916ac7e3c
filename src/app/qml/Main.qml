import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material

// The running program's root window.
ApplicationWindow {
    id: window
    title: "Zolvo Lite"
    width: 1280
    height: 800
    visible: true
    font.family: Theme.fontFamily

    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondary
    Material.foreground: "#212121"
    Material.background: Theme.background

    StartPlaceholder {
        anchors.fill: parent
    }
}
