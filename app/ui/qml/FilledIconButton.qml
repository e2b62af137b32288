import QtQuick
import QtQuick.Controls
import Rudozu

// A filled button with one icon: a pill in the fill colour, lighter while
// hovered or pressed.
Button {
    id: control

    property string glyph
    property color fillColor: Theme.primary
    property color glyphColor: Theme.onPrimary

    topInset: 4
    bottomInset: 4
    leftPadding: 20
    rightPadding: 20

    contentItem: MaterialIcon {
        text: control.glyph
        color: control.glyphColor
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: control.fillColor

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.glyphColor
            opacity: control.down ? 0.12 : (control.hovered || control.visualFocus ? 0.08 : 0)
        }
    }
}
