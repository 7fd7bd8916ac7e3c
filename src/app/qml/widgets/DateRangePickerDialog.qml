import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Picks a first and a last day on a month grid. The first tap sets the first day, the second the
// last (a day before the first starts again from it); OK with only a first day picks that day
// alone. Keyboard: arrows move the day cursor, Page Up/Down change the month, Enter or Space picks
// the day under the cursor, Escape cancels. Closing it any other way than OK counts as cancelling.
Dialog {
    id: dialog
    objectName: "dateRangePicker"

    property date minimumDate: new Date(2000, 0, 1)
    property date maximumDate: new Date()
    /// Preselected range; both invalid (new Date(NaN)) when none.
    property date initialFirst: new Date(NaN)
    property date initialLast: new Date(NaN)

    property date firstDate: new Date(NaN)
    property date lastDate: new Date(NaN)
    property int shownYear: new Date().getFullYear()
    property int shownMonth: new Date().getMonth()
    property date cursor: new Date()
    property bool chosen: false

    signal rangeChosen(date first, date last)
    signal cancelled()

    readonly property var monthNames: [qsTr("ມັງກອນ"), qsTr("ກຸມພາ"), qsTr("ມີນາ"), qsTr("ເມສາ"), qsTr("ພຶດສະພາ"), qsTr("ມິຖຸນາ"),
                                       qsTr("ກໍລະກົດ"), qsTr("ສິງຫາ"), qsTr("ກັນຍາ"), qsTr("ຕຸລາ"), qsTr("ພະຈິກ"), qsTr("ທັນວາ")]
    readonly property var dayNames: [qsTr("ອາ"), qsTr("ຈ"), qsTr("ອ"), qsTr("ພ"), qsTr("ພຫ"), qsTr("ສຸ"), qsTr("ສ")]

    function valid(d) { return d instanceof Date && !isNaN(d.getTime()) }
    function dayOnly(d) { return new Date(d.getFullYear(), d.getMonth(), d.getDate()) }
    function sameDay(a, b) { return valid(a) && valid(b) && dayOnly(a).getTime() === dayOnly(b).getTime() }
    function selectable(d) { return dayOnly(d) >= dayOnly(minimumDate) && dayOnly(d) <= dayOnly(maximumDate) }
    function dayText(d) { return d.getDate() + " " + monthNames[d.getMonth()] + " " + d.getFullYear() }
    function inRange(d) {
        if (!valid(firstDate))
            return false
        const last = valid(lastDate) ? lastDate : firstDate
        return dayOnly(d) >= dayOnly(firstDate) && dayOnly(d) <= dayOnly(last)
    }

    function showMonthOf(d) {
        shownYear = d.getFullYear()
        shownMonth = d.getMonth()
    }
    function moveMonth(step) {
        const d = new Date(shownYear, shownMonth + step, 1)
        showMonthOf(d)
        const day = Math.min(cursor.getDate(), new Date(d.getFullYear(), d.getMonth() + 1, 0).getDate())
        moveCursor(new Date(d.getFullYear(), d.getMonth(), day))
    }
    function moveCursor(d) {
        if (dayOnly(d) < dayOnly(minimumDate))
            d = dayOnly(minimumDate)
        if (dayOnly(d) > dayOnly(maximumDate))
            d = dayOnly(maximumDate)
        cursor = d
        showMonthOf(d)
    }
    function pick(d) {
        if (!selectable(d))
            return
        cursor = dayOnly(d)
        if (!valid(firstDate) || valid(lastDate) || dayOnly(d) < dayOnly(firstDate)) {
            firstDate = dayOnly(d)
            lastDate = new Date(NaN)
        } else {
            lastDate = dayOnly(d)
        }
    }
    function accept() {
        if (!valid(firstDate))
            return
        chosen = true
        const last = valid(lastDate) ? lastDate : firstDate
        close()
        rangeChosen(firstDate, last)
    }

    title: qsTr("ເລືອກຊ່ວງວັນທີ")
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(400, (parent ? parent.width : 400) - 24)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: {
        chosen = false
        firstDate = valid(initialFirst) ? dayOnly(initialFirst) : new Date(NaN)
        lastDate = valid(initialLast) ? dayOnly(initialLast) : new Date(NaN)
        moveCursor(valid(firstDate) ? firstDate : dayOnly(maximumDate))
    }
    onOpened: grid.forceActiveFocus()
    onClosed: if (!chosen) cancelled()

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "previousMonthButton"
                text: "‹"
                font.pixelSize: Theme.fontDisplay
                implicitWidth: 44
                implicitHeight: 44
                enabled: new Date(dialog.shownYear, dialog.shownMonth, 1) > dialog.dayOnly(dialog.minimumDate)
                Accessible.name: qsTr("ເດືອນກ່ອນ")
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                onClicked: dialog.moveMonth(-1)
            }
            Label {
                objectName: "monthTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: dialog.monthNames[dialog.shownMonth] + " " + dialog.shownYear
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLead
                font.bold: true
            }
            ToolButton {
                objectName: "nextMonthButton"
                text: "›"
                font.pixelSize: Theme.fontDisplay
                implicitWidth: 44
                implicitHeight: 44
                enabled: new Date(dialog.shownYear, dialog.shownMonth + 1, 1) <= dialog.dayOnly(dialog.maximumDate)
                Accessible.name: qsTr("ເດືອນຕໍ່ໄປ")
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                onClicked: dialog.moveMonth(1)
            }
        }

        GridLayout {
            columns: 7
            columnSpacing: 0
            rowSpacing: 0
            Layout.fillWidth: true
            Repeater {
                model: dialog.dayNames
                delegate: Label {
                    required property string modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 44
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    color: Theme.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontCaption
                }
            }
        }

        // The grid takes the keyboard as one stop in the Tab order; arrows move inside it.
        FocusScope {
            id: grid
            objectName: "dayGrid"
            Layout.fillWidth: true
            implicitHeight: days.implicitHeight
            activeFocusOnTab: true
            Accessible.role: Accessible.Table
            Accessible.name: qsTr("ວັນທີ")

            Keys.onPressed: event => {
                const step = { [Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7 }[event.key]
                if (step !== undefined) {
                    const c = dialog.cursor
                    dialog.moveCursor(new Date(c.getFullYear(), c.getMonth(), c.getDate() + step))
                } else if (event.key === Qt.Key_PageUp) {
                    dialog.moveMonth(-1)
                } else if (event.key === Qt.Key_PageDown) {
                    dialog.moveMonth(1)
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    dialog.pick(dialog.cursor)
                } else {
                    return
                }
                event.accepted = true
            }

            GridLayout {
                id: days
                width: parent.width
                columns: 7
                columnSpacing: 0
                rowSpacing: 2
                Repeater {
                    // Six weeks from the Sunday on or before the 1st.
                    model: 42
                    delegate: AbstractButton {
                        id: day
                        required property int index
                        readonly property date start: new Date(dialog.shownYear, dialog.shownMonth, 1)
                        readonly property date date: new Date(dialog.shownYear, dialog.shownMonth,
                                                              1 - start.getDay() + index)
                        readonly property bool inMonth: date.getMonth() === dialog.shownMonth
                        readonly property bool isEnd: dialog.sameDay(date, dialog.firstDate)
                                                      || dialog.sameDay(date, dialog.lastDate)
                        objectName: "day_" + Qt.formatDate(date, "yyyyMMdd")
                        Layout.fillWidth: true
                        Layout.preferredWidth: 44
                        implicitHeight: 44
                        focusPolicy: Qt.NoFocus
                        enabled: dialog.selectable(date)
                        opacity: inMonth ? 1 : 0.45
                        text: date.getDate()
                        Accessible.name: dialog.dayText(date)
                        onClicked: dialog.pick(date)

                        background: Rectangle {
                            anchors.fill: parent
                            anchors.margins: 1
                            radius: 6
                            color: day.isEnd ? Theme.primary
                                 : dialog.inRange(day.date) ? Theme.lineWarm
                                 : day.hovered ? Theme.surfaceWarm : "transparent"
                            border.width: grid.activeFocus && dialog.sameDay(day.date, dialog.cursor) ? 2 : 0
                            border.color: day.isEnd ? Theme.rangeEnd : Theme.primary
                        }
                        contentItem: Text {
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: day.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontMedium
                            font.bold: day.isEnd
                            color: day.isEnd ? Theme.textOnPrimary : day.enabled ? Theme.textStrong : Theme.fieldBorder
                        }
                    }
                }
            }
        }

        Label {
            objectName: "rangeSummary"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            text: qsTr("ມື້ເລີ່ມ: ") + (dialog.valid(dialog.firstDate) ? dialog.dayText(dialog.firstDate) : "—")
                  + qsTr("\nມື້ສຸດທ້າຍ: ") + (dialog.valid(dialog.lastDate) ? dialog.dayText(dialog.lastDate)
                                      : dialog.valid(dialog.firstDate) ? dialog.dayText(dialog.firstDate) : "—")
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "pickerCancelButton"
            text: qsTr("ຍົກເລີກ")
            flat: true
            Accessible.name: text
            onClicked: dialog.close()
        }
        Button {
            objectName: "pickerOkButton"
            text: qsTr("ຕົກລົງ")
            highlighted: true
            Material.accent: Theme.primary
            enabled: dialog.valid(dialog.firstDate)
            Accessible.name: text
            onClicked: dialog.accept()
        }
    }
}
