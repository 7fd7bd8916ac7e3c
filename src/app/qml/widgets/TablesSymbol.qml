import QtQuick
import Zolvo
import QtQuick.Shapes

// The table screens' symbols that the shared Icon lacks (cash register, printer, cross); any
// other name falls back to Icon.
Item {
    id: symbol
    property string name
    property color color: Theme.primary
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    readonly property var paths: ({
        "cash-register": ["M6 2.5h9v6H6zM7.6 4.1v2.8h5.8V4.1z",
                          "M10 8.5h1.5v2H10z",
                          "M3.5 10.5h17l1.5 10.5H2zM6 13v1.6h2V13zM9.5 13v1.6h2V13zM13 13v1.6h2V13zM16.5 13v1.6h2V13z"
                          + "M6 16v1.6h2V16zM9.5 16v1.6h2V16zM13 16v1.6h2V16zM16.5 16v1.6h2V16z"],
        "printer": ["M6 2.5h12v5H6z", "M2.5 9h19v8.5h-3.5v-3.5H6v3.5H2.5zM17 11v1.5h2V11z", "M7.5 15.5h9v6h-9z"],
        "close": ["M6.4 5L12 10.6L17.6 5L19 6.4L13.4 12L19 17.6L17.6 19L12 13.4L6.4 19L5 17.6L10.6 12L5 6.4z"]
    })
    readonly property bool own: symbol.paths[symbol.name] !== undefined

    Icon {
        anchors.centerIn: parent
        visible: !symbol.own
        name: symbol.own ? "" : symbol.name
        color: symbol.color
        size: symbol.size
    }

    Repeater {
        model: symbol.own ? symbol.paths[symbol.name] : []
        delegate: Shape {
            required property string modelData
            width: 24
            height: 24
            scale: symbol.size / 24
            transformOrigin: Item.TopLeft
            layer.enabled: true
            layer.samples: 4
            layer.textureSize: Qt.size(Math.ceil(symbol.size * 2), Math.ceil(symbol.size * 2))
            layer.smooth: true
            ShapePath {
                fillColor: symbol.color
                strokeColor: "transparent"
                strokeWidth: 0
                fillRule: ShapePath.OddEvenFill
                PathSvg { path: modelData }
            }
        }
    }
}
