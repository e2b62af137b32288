import QtQuick
import Rudozu

// The shadow under a raised surface, made of plain rounded rectangles that
// every scene graph draws (the style's elevation effect is a shader, which
// the software renderer leaves out, and with it the surface it lifts): rings
// that grow fainter outwards, a little lower than the surface. Fills its
// parent; the surface is best its sibling, declared after it (as a child
// with z -1 under its surface, the software renderer blends it into what
// the surface's popup draws above).
Item {
    id: shadow

    // The surface's corner radius.
    property real radius
    // How high the surface stands, in pixels; 0 shows nothing.
    property real elevation: 6

    anchors.fill: parent
    visible: elevation > 0

    Repeater {
        model: 4

        Rectangle {
            readonly property real spread: (index + 1) * shadow.elevation / 5
            x: -spread
            y: -spread + shadow.elevation / 3
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.radius + spread
            color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, Theme.shadowOpacity)
        }
    }
}
