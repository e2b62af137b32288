import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// A switch of the settings, drawn the same by both scene graphs from the
// theme's roles: off, a small handle in the outline colour on a track ringed
// in it, both standing out from the surface; on, a large handle in the
// on-primary colour on a primary track. A state layer around the handle
// shows hover and press (the style's ripple lands at the window's corner on
// the software renderer, and its handle's shadow is a shader effect that
// the software renderer leaves out together with the handle), and the 2 px
// focus ring of every other control shows the keyboard's focus. Enter
// toggles it like Space.
Switch {
    id: control

    indicator: Item {
        readonly property alias track: track
        readonly property alias handle: handle

        implicitWidth: 52
        implicitHeight: 32
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding
                                            : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        opacity: control.enabled ? 1 : Theme.disabledOpacity

        Rectangle {
            id: track
            objectName: "switchTrack"
            anchors.fill: parent
            radius: height / 2
            color: control.checked ? Theme.primary : Theme.surfaceContainerHighest
            border.width: control.checked ? 0 : 2
            border.color: Theme.outline
        }

        Item {
            z: -1
            x: handle.x + handle.width / 2 - width / 2
            y: handle.y + handle.height / 2 - height / 2
            width: 40
            height: 40

            StateLayer {
                objectName: "switchStateLayer"
                control: control
                // The focus ring shows the keyboard's focus.
                focused: false
                radius: width / 2
                color: control.checked ? Theme.primary : Theme.onSurface
            }
        }

        Rectangle {
            id: handle
            objectName: "switchHandle"
            // Its middle 16 px inside either end of the track.
            x: 16 + control.visualPosition * (parent.width - 32) - width / 2
            y: (parent.height - height) / 2
            width: control.checked || control.pressed ? 24 : 16
            height: width
            radius: width / 2
            color: control.checked ? Theme.onPrimary : Theme.outline

            Behavior on x {
                enabled: !control.pressed && ScreenRules.animations
                SmoothedAnimation {
                    duration: 200
                }
            }
        }

        FocusRing {
            objectName: "focusRing"
            gap: 3
            radius: height / 2 + gap
            shown: control.visualFocus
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
