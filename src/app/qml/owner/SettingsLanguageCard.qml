import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// The language this counter's screens speak. It applies at once, is kept for this counter and
// changes nothing on paper: receipts, tickets and reports print in Lao.
SettingsCard {
    id: card
    objectName: "languageCard"
    title: qsTr("ພາສາຂອງໜ້າຈໍ")
    iconName: "settings"

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            // Each language names itself, so whoever cannot read the other one still finds theirs.
            model: [{ code: "lo", name: "ລາວ" }, // i18n: lao-only
                    { code: "en", name: "English" }]
            SettingsChoiceTile {
                required property var modelData
                objectName: "language_" + modelData.code
                // Equal halves, whatever each name's width.
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: modelData.name
                chosen: App.language.code === modelData.code
                onClicked: App.language.choose(modelData.code)
            }
        }
    }
    Label {
        Layout.fillWidth: true
        text: qsTr("ໃບບິນ, ໃບສັ່ງຄົວ ແລະ ລາຍງານທີ່ພິມອອກ ຍັງເປັນພາສາລາວ")
        color: Theme.muted
        font.pixelSize: Theme.fontCaption
        wrapMode: Text.Wrap
    }
}
