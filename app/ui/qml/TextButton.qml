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

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    // Where the keyboard's focus is, plainly.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: control.topInset
        anchors.bottomMargin: control.bottomInset
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: control.Material.foreground
        visible: control.visualFocus
    }
}
