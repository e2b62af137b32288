import QtQuick
import Rudozu

// The tutorial's shade over the whole screen, with a cut-out: four bands
// around the cut-out, and in its corners a frame whose inner edge rounds
// them (by `holeRadius`). Only the small corner frame is rounded, so that no
// renderer has to draw a shape the size of the window (the software one keeps
// rounded shapes as images). Around the cut-out a white ring leaves it and
// fades, every 500 ms, while `pulsing`.
Item {
    id: shade

    // The cut-out in the shade's coordinates.
    required property rect hole
    required property real holeRadius
    property bool pulsing: false
    property color color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b,
                                  Theme.shadeOpacity)

    Rectangle {
        width: shade.width
        height: Math.max(0, shade.hole.y)
        color: shade.color
    }
    Rectangle {
        y: shade.hole.y + shade.hole.height
        width: shade.width
        height: Math.max(0, shade.height - y)
        color: shade.color
    }
    Rectangle {
        y: shade.hole.y
        width: Math.max(0, shade.hole.x)
        height: shade.hole.height
        color: shade.color
    }
    Rectangle {
        x: shade.hole.x + shade.hole.width
        y: shade.hole.y
        width: Math.max(0, shade.width - x)
        height: shade.hole.height
        color: shade.color
    }
    Item {
        x: shade.hole.x
        y: shade.hole.y
        width: shade.hole.width
        height: shade.hole.height
        clip: true

        Rectangle {
            // Wide enough that its outer rounding stays outside the cut-out.
            readonly property real frame: Math.ceil(shade.holeRadius * 0.42) + 2
            x: -frame
            y: -frame
            width: shade.hole.width + 2 * frame
            height: shade.hole.height + 2 * frame
            radius: shade.holeRadius + frame
            color: "transparent"
            border.width: frame
            border.color: shade.color
        }
    }

    Rectangle {
        property real grow: 0
        x: shade.hole.x - grow
        y: shade.hole.y - grow
        width: shade.hole.width + 2 * grow
        height: shade.hole.height + 2 * grow
        radius: shade.holeRadius + grow
        color: "transparent"
        border.width: 2
        border.color: Theme.onShade
        opacity: 0.8 * (1 - grow / 10)
        visible: shade.pulsing

        NumberAnimation on grow {
            running: shade.pulsing && ScreenRules.animations
            loops: Animation.Infinite
            from: 0
            to: 10
            duration: 500
        }
    }
}
