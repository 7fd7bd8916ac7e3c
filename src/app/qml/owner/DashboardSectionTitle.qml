import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// A section heading: a short dark-brown bar and the title in bold dark brown.
RowLayout {
    property alias text: title.text
    Layout.topMargin: 8
    spacing: 8
    Rectangle {
        Layout.preferredWidth: 4
        Layout.preferredHeight: 20
        radius: 2
        color: Theme.primary
    }
    Label {
        id: title
        color: Theme.primary
        font.bold: true
        font.pixelSize: Theme.fontLead
    }
}
