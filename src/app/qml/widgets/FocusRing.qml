import QtQuick
import Zolvo

// The keyboard's place on screen: a dark-brown ring around whatever control has the focus after
// Tab (controls report that as visualFocus), on every screen and dialog of the window.
Item {
    id: ring
    anchors.fill: parent
    z: 1000
    // Only drawn, never a target: lying over the popups, it would otherwise be where a modal
    // dialog's overlay sends the mouse wheel, and the dialog's form would never scroll.
    enabled: false

    // Any focused item; only controls have visualFocus, so it is read without a declared type.
    property var target: Window.activeFocusItem
    readonly property bool shown: target !== null && target.visualFocus === true && target.visible
    property rect box: Qt.rect(0, 0, 0, 0)

    function place() {
        if (!shown)
            return
        const p = target.mapToItem(ring, 0, 0)
        box = Qt.rect(p.x, p.y, target.width, target.height)
    }

    onTargetChanged: place()
    onShownChanged: place()
    // Controls move with layouts, flicks and animations; follow them frame by frame while shown.
    Connections {
        target: ring.Window.window
        enabled: ring.shown
        function onAfterAnimating() { ring.place() }
    }
    Timer {
        interval: 100
        repeat: true
        running: ring.shown
        onTriggered: ring.place()
    }

    Rectangle {
        objectName: "focusRing"
        visible: ring.shown
        x: ring.box.x - 3
        y: ring.box.y - 3
        width: ring.box.width + 6
        height: ring.box.height + 6
        radius: 10
        color: "transparent"
        border.width: 3
        border.color: Theme.secondary
    }
}
