import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// A dialog action: flat, in the primary colour, its text as written.
Button {
    flat: true
    font.capitalization: Font.MixedCase
    Material.foreground: Theme.primary
}
