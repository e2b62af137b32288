import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Rudozu

// A switch of the settings, drawn the same by both scene graphs: the style's
// track and handle without the handle's shadow (a shader effect, which the
// software renderer leaves out together with the handle) and with a plain
// state layer instead of the style's ripple (which the software renderer
// draws at the window's corner). Enter toggles it like Space.
Switch {
    id: control

    Material.accent: Theme.primary

    indicator: SwitchIndicator {
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding
                                            : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        control: control
        Material.elevation: 0

        Rectangle {
            x: parent.handle.x + parent.handle.width / 2 - width / 2
            y: parent.handle.y + parent.handle.height / 2 - height / 2
            z: -1
            width: 40
            height: 40
            radius: width / 2
            color: control.checked ? Theme.primary : Theme.onSurface
            opacity: !control.enabled ? 0
                : control.down || control.visualFocus ? 0.12 : (control.hovered ? 0.08 : 0)
        }
    }

    Keys.onReturnPressed: {
        toggle()
        toggled()
    }
    Keys.onEnterPressed: {
        toggle()
        toggled()
    }
}
