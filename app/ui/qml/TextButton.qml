import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// A dialog action: flat, in the primary colour, its text as written. Enter
// presses it like Space.
Button {
    id: control

    flat: true
    font.capitalization: Font.MixedCase
    Material.foreground: Theme.primary

    // Its text from the first frame: controls name themselves only once a
    // screen reader has started.
    Accessible.name: text
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    // The state layer instead of the style's ripple, which the software
    // renderer draws at the window's corner; a ring where the keyboard's
    // focus is.
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: control.Material.buttonHeight
        radius: Theme.radiusExtraSmall
        color: "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: control.Material.foreground

        StateLayer {
            control: control
            color: control.Material.foreground
        }
    }
}
