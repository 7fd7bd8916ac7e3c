import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Layouts

// How long the owner's back office may stay without input before the login shows over it.
SettingsCard {
    id: card
    objectName: "idleLockCard"
    title: qsTr("ລັອກໜ້າຈໍອັດຕະໂນມັດ")
    iconName: "lock"

    // Only the preference: this one watches no input and locks nothing.
    IdleLockViewModel {
        id: setting
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Label {
            Layout.fillWidth: true
            text: qsTr("ລັອກຫຼັງຈາກບໍ່ໄດ້ໃຊ້ (ນາທີ)")
            wrapMode: Text.Wrap
        }
        BackOfficeChoiceBox {
            objectName: "idleLockMinutes"
            Layout.preferredWidth: 180
            caption: qsTr("ລັອກຫຼັງຈາກບໍ່ໄດ້ໃຊ້ (ນາທີ)")
            model: [{ text: qsTr("ບໍ່ລັອກ"), value: 0 }, { text: qsTr("5 ນາທີ"), value: 5 }, { text: qsTr("10 ນາທີ"), value: 10 },
                    { text: qsTr("15 ນາທີ"), value: 15 }, { text: qsTr("30 ນາທີ"), value: 30 }, { text: qsTr("60 ນາທີ"), value: 60 }]
            textRole: "text"
            valueRole: "value"
            // A stored value that is not in the list (set by hand) still shows as the nearest choice.
            currentIndex: {
                const minutes = setting.minutesSetting
                let best = 0
                for (let i = 0; i < model.length; ++i)
                    if (Math.abs(model[i].value - minutes) < Math.abs(model[best].value - minutes))
                        best = i
                return best
            }
            onActivated: setting.minutesSetting = currentValue
        }
    }
    Label {
        Layout.fillWidth: true
        text: qsTr("ໜ້າຈໍຂອງເຈົ້າຂອງຮ້ານຈະລັອກ ແລະ ຖາມລະຫັດຜ່ານ; ວຽກທີ່ຍັງບໍ່ໄດ້ບັນທຶກຍັງຢູ່ຫຼັງຈາກເຂົ້າສູ່ລະບົບຄືນ")
        color: Theme.muted
        font.pixelSize: Theme.fontCaption
        wrapMode: Text.Wrap
    }
}
