pragma ComponentBehavior: Bound
import QtQuick
import Zolvo

// The program's one symbol component: a glyph of Glyphs drawn at any size, tinted with any colour.
// Each entry of a glyph is its own layer, filled even-odd (so rings and cut-outs work).
GlyphView {
    id: icon
    property string name
    property real size: 24

    color: Theme.primary
    layers: Glyphs.paths[icon.name] || []
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true
}
