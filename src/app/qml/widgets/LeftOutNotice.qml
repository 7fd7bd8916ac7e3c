import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// Stored values the screen could not read and left out of its figures, in orange above them;
// takes no room while every value was read.
Label {
    objectName: "leftOutNotice"
    visible: text !== ""
    Layout.fillWidth: true
    color: Theme.warning
    wrapMode: Text.Wrap
    font.bold: true
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
