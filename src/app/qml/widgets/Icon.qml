pragma ComponentBehavior: Bound
import QtQuick
import Zolvo
import QtQuick.Shapes

// The program's one symbol component: a glyph of Glyphs drawn at any size, tinted with any colour.
// Each entry of a glyph is drawn as its own layer (even-odd fill inside a layer, so rings and
// cut-outs work).
Item {
    id: icon
    property string name
    property color color: Theme.primary
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Repeater {
        model: Glyphs.paths[icon.name] || []
        delegate: Shape {
            id: glyph
            required property string modelData
            width: 24
            height: 24
            scale: icon.size / 24
            transformOrigin: Item.TopLeft
            layer.enabled: true
            layer.samples: 4
            // Drawn at the final size (and twice over), not stretched from the 24-pixel grid.
            layer.textureSize: Qt.size(Math.ceil(icon.size * 2), Math.ceil(icon.size * 2))
            layer.smooth: true
            ShapePath {
                fillColor: icon.color
                strokeColor: "transparent"
                strokeWidth: 0
                fillRule: ShapePath.OddEvenFill
                PathSvg { path: glyph.modelData }
            }
        }
    }
}
