import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// One of the latest orders: a round badge with the table (or "—"), the order number, time and
// who took it, and on the right its total over its status.
Item {
    id: row
    required property string title
    required property string badgeText
    required property string createdText
    required property string staffText
    required property bool staffPaid
    required property string totalText
    required property string statusText
    required property string statusKind

    readonly property color statusColor: statusKind === "paid" ? Theme.success
                                       : statusKind === "pending" ? Theme.warning
                                       : statusKind === "cancelled" ? Theme.error
                                       : Theme.muted

    implicitHeight: Math.max(72, lines.implicitHeight + 20)
    Accessible.role: Accessible.ListItem
    Accessible.name: title + " " + totalText + " " + statusText

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 22
            color: Qt.rgba(row.statusColor.r, row.statusColor.g, row.statusColor.b, 0.15)
            Label {
                anchors.centerIn: parent
                width: parent.width - 6
                horizontalAlignment: Text.AlignHCenter
                text: row.badgeText
                color: row.statusColor
                font.bold: true
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
            }
        }
        ColumnLayout {
            id: lines
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "orderTitle"
                Layout.fillWidth: true
                text: row.title
                font.bold: true
                font.pixelSize: Theme.fontMedium
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: row.createdText
                color: Theme.muted
                font.pixelSize: Theme.fontSmall
            }
            Label {
                Layout.fillWidth: true
                visible: row.staffText !== ""
                text: row.staffText
                color: row.staffPaid ? Theme.success : Theme.muted
                font.pixelSize: Theme.fontSmall
                elide: Text.ElideRight
            }
        }
        ColumnLayout {
            spacing: 4
            Label {
                Layout.alignment: Qt.AlignRight
                text: row.totalText
                color: Theme.primary
                font.bold: true
                font.pixelSize: Theme.fontMedium
            }
            DashboardStatusBadge {
                Layout.alignment: Qt.AlignRight
                text: row.statusText
                tint: row.statusColor
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 72
        height: 1
        color: Theme.surfaceWarm
    }
}
