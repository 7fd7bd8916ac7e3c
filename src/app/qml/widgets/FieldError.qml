import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// Why a form's save was refused, in red right under the field it is about; takes no room while
// there is nothing to say.
Label {
    objectName: "fieldError"
    visible: text !== ""
    Layout.fillWidth: true
    Layout.topMargin: -6
    color: Theme.error
    wrapMode: Text.Wrap
    font.pixelSize: Theme.fontCaption + 1
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
