import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// One best seller: its rank in a round badge (dark brown for the first three, grey after), the
// name over a bar scaled to the best seller's count, and the count of dishes.
Item {
    id: row
    required property int rank
    required property string name
    required property string countText
    required property real fraction
    required property bool podium

    implicitHeight: 60
    Accessible.role: Accessible.ListItem
    Accessible.name: rank + ". " + name + " " + countText

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
        Rectangle {
            objectName: "rankBadge"
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 16
            color: row.podium ? Theme.primary : Theme.line
            Label {
                anchors.centerIn: parent
                text: row.rank
                color: row.podium ? Theme.textOnPrimary : Theme.textBody
                font.bold: true
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: row.name
                font.pixelSize: Theme.fontMedium
                elide: Text.ElideRight
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 6
                radius: 3
                color: Theme.surfaceWarm
                Rectangle {
                    width: parent.width * row.fraction
                    height: parent.height
                    radius: 3
                    color: Theme.secondary
                }
            }
        }
        Label {
            text: row.countText
            color: Theme.primary
            font.bold: true
            font.pixelSize: Theme.fontMedium
        }
    }
}
