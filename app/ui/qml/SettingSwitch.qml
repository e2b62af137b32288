import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// A switch of the settings, drawn the same by both scene graphs: the style's
// track and handle in the style's colours, without the handle's shadow (a
// shader effect, which the software renderer leaves out together with the
// handle), and the one state layer around the handle instead of the style's
// ripple (which the software renderer draws at the window's corner). Enter
// toggles it like Space.
Switch {
    id: control

    Material.accent: Theme.primary

    indicator: Item {
        readonly property alias handle: handle

        implicitWidth: 38
        implicitHeight: 32
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding
                                            : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2

        Rectangle {
            width: parent.width
            height: 14
            radius: height / 2
            y: parent.height / 2 - height / 2
            color: !control.enabled ? control.Material.switchDisabledTrackColor
                : control.checked ? control.Material.switchCheckedTrackColor
                : control.Material.switchUncheckedTrackColor
        }

        Item {
            z: -1
            x: handle.x + handle.width / 2 - width / 2
            y: handle.y + handle.height / 2 - height / 2
            width: 40
            height: 40

            StateLayer {
                control: control
                radius: width / 2
                color: control.checked ? Theme.primary : Theme.onSurface
            }
        }

        Rectangle {
            id: handle
            x: Math.max(0, Math.min(parent.width - width, control.visualPosition * parent.width - (width / 2)))
            y: (parent.height - height) / 2
            width: 20
            height: 20
            radius: width / 2
            color: !control.enabled ? control.Material.switchDisabledHandleColor
                : control.checked ? control.Material.switchCheckedHandleColor
                : control.Material.switchUncheckedHandleColor

            Behavior on x {
                enabled: !control.pressed
                SmoothedAnimation {
                    duration: 300
                }
            }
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
