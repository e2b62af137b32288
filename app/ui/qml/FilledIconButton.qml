import QtQuick
import QtQuick.Controls
import Rudozu

// A filled button with one icon: a pill in the fill colour, lighter while
// hovered or pressed, with a ring around it while it has the keyboard's
// focus. Enter presses it like Space.
Button {
    id: control

    property string glyph
    property color fillColor: Theme.primary
    property color glyphColor: Theme.onPrimary
    // Only the keyboard moves the focus here: after a click Space still
    // belongs to whatever had it (the page, where it runs the chain).
    focusPolicy: Qt.TabFocus

    topInset: Theme.spacingExtraSmall
    bottomInset: Theme.spacingExtraSmall
    leftPadding: 20
    rightPadding: 20

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: MaterialIcon {
        text: control.glyph
        color: control.glyphColor
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: control.fillColor

        StateLayer {
            control: control
            color: control.glyphColor
        }

        // Off the fill by a gap, in the text colour, so that it shows on any
        // card colour.
        FocusRing {
            objectName: "focusRing"
            gap: 3
            radius: height / 2
            border.color: Theme.onSurface
            shown: control.visualFocus
        }
    }
}
