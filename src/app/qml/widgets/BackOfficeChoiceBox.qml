import QtQuick
import Zolvo
import QtQuick.Controls

// A drop-down of the back-office forms: 52 px high, its caption as accessible name, opened with
// Enter or Space; the window draws the focus ring.
ComboBox {
    id: box
    property string caption

    implicitHeight: 52
    Accessible.name: caption
    Keys.onReturnPressed: popup.open()
    Keys.onEnterPressed: popup.open()
    // A plain label instead of the style's read-only text field: nothing here is typed.
    contentItem: Label {
        leftPadding: 14
        rightPadding: box.indicator ? box.indicator.width : 0
        text: box.displayText
        font.pixelSize: Theme.fontLarge
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
