import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The brown bar on top of a screen: an optional back arrow, the title with an optional line
// under it, and the screen's own symbol buttons (declared inside it) at its end.
ToolBar {
    id: header
    property string title
    property string subtitle
    property bool showBack: false
    property int titleSize: Theme.fontHeading
    /// Object names of the two texts, for the screen tests that read them.
    property string titleName: "screenTitle"
    property string subtitleName: "screenSubtitle"
    default property alias actions: actionRow.data
    signal backRequested()

    background: Rectangle {
        implicitHeight: 60
        color: Theme.primary
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: header.showBack ? 4 : 16
        anchors.rightMargin: 8
        spacing: 4

        IconButton {
            objectName: "backButton"
            visible: header.showBack
            implicitWidth: 48
            implicitHeight: 48
            focusPolicy: Qt.StrongFocus
            iconName: "back"
            iconColor: Theme.textOnPrimary
            tip: qsTr("ກັບຄືນ")
            onClicked: header.backRequested()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                objectName: header.titleName
                Layout.fillWidth: true
                text: header.title
                color: Theme.textOnPrimary
                font.family: Theme.fontFamily
                font.bold: true
                font.pixelSize: header.titleSize
                elide: Text.ElideRight
            }
            Label {
                objectName: header.subtitleName
                Layout.fillWidth: true
                visible: text !== ""
                text: header.subtitle
                color: Theme.lineWarm
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                elide: Text.ElideRight
            }
        }
        RowLayout {
            id: actionRow
            spacing: 4
        }
    }
}
