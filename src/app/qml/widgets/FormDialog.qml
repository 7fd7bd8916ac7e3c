import QtQuick
import Zolvo
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The back office's form pattern: the caller's fields, "ຍົກເລີກ" and "ບັນທຶກ". Saving does not
// close the dialog by itself: the caller closes it once the store succeeded, so a refused input
// keeps what was typed. Closing it any other way counts as cancelling — except that a tap outside
// or the escape key on a form with unsaved input (`dirty`) asks first.
// The fields scroll when the window is short: by wheel, by touch and to the field that takes the
// keyboard focus.
Dialog {
    id: dialog
    objectName: "formDialog"
    default property alias fields: fieldColumn.data
    property bool busy: false
    /// The caller says when the fields hold input that is not stored.
    property bool dirty: false
    signal saveRequested()
    signal cancelled()

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(520, (parent ? parent.width : 520) - 32)
    closePolicy: busy ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    property bool saved: false
    // Set when the person chose to leave ("ຍົກເລີກ", or "ຍົກເລີກການແກ້ໄຂ" in the question).
    property bool leaving: false
    property bool reopening: false
    onAboutToShow: {
        if (reopening)
            return
        saved = false
        leaving = false
    }
    onOpened: reopening = false
    onClosed: {
        if (saved)
            return
        if (dirty && !leaving) {
            // A popup cannot refuse a tap outside or the escape key; it opens again at once,
            // with everything typed still in its fields, and asks.
            reopening = true
            open()
            discardQuestion.open()
            return
        }
        cancelled()
    }

    /// Closes the dialog after a successful save.
    function finish() {
        saved = true
        close()
    }
    /// Closes without saving and without asking.
    function discard() {
        leaving = true
        close()
    }

    /// Scrolls the fields so that `item` (one of them, or inside one) is in view.
    function reveal(item) {
        if (!item || !fieldColumn.contains(fieldColumn.mapFromItem(item, 0, 0)))
            return
        const top = fieldColumn.mapFromItem(item, 0, 0).y
        const bottom = top + item.height
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top - 8)
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(scroller.contentHeight - scroller.height, bottom - scroller.height + 8)
    }

    Connections {
        target: dialog.visible ? dialog.contentItem.Window.window : null
        function onActiveFocusItemChanged() { dialog.reveal(dialog.contentItem.Window.activeFocusItem) }
    }

    Flickable {
        id: scroller
        objectName: "formScroller"
        anchors.fill: parent
        implicitHeight: fieldColumn.implicitHeight
        contentWidth: width
        contentHeight: fieldColumn.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        ColumnLayout {
            id: fieldColumn
            // Room for the scroll bar on the right when the fields scroll.
            width: scroller.width - (scroller.contentHeight > scroller.height ? 14 : 0)
            spacing: 12
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "cancelButton"
            text: qsTr("ຍົກເລີກ")
            flat: true
            enabled: !dialog.busy
            Accessible.name: text
            onClicked: dialog.discard()
        }
        BusyButton {
            objectName: "saveButton"
            text: qsTr("ບັນທຶກ")
            busy: dialog.busy
            onClicked: dialog.saveRequested()
        }
    }

    Dialog {
        id: discardQuestion
        objectName: "discardQuestion"
        parent: Overlay.overlay
        title: qsTr("ຍົກເລີກການແກ້ໄຂບໍ?")
        modal: true
        anchors.centerIn: Overlay.overlay
        width: Math.min(420, (parent ? parent.width : 420) - 32)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Label {
            width: parent.width
            text: qsTr("ສິ່ງທີ່ພິມໄວ້ຈະບໍ່ຖືກບັນທຶກ")
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            Button {
                objectName: "discardButton"
                text: qsTr("ຍົກເລີກການແກ້ໄຂ")
                flat: true
                Material.foreground: Theme.error
                Accessible.name: text
                onClicked: {
                    discardQuestion.close()
                    dialog.discard()
                }
            }
            Button {
                objectName: "keepEditingButton"
                text: qsTr("ແກ້ໄຂຕໍ່")
                highlighted: true
                Accessible.name: text
                onClicked: discardQuestion.close()
            }
        }
    }
}
