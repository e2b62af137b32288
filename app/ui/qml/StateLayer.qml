import QtQuick
import Rudozu

// The tint over a control that shows its state, one rule for every control:
// nothing while disabled; statePressOpacity while pressed, stateFocusOpacity
// while it has the keyboard's focus, stateHoverOpacity while only hovered.
// Drawn as a plain rectangle, which every scene graph draws (the style's
// ripple lands at the window's corner on the software renderer). Fills its
// parent; `control` supplies the states, or they are set one by one where
// the host is no button.
Rectangle {
    id: layer

    // The button (or any item with enabled/hovered/down/visualFocus) whose
    // state is shown.
    property Item control: null
    property bool active: control ? control.enabled : true
    property bool hovered: control ? control.hovered === true : false
    property bool pressed: control ? (control.down === true || control.pressed === true) : false
    property bool focused: control ? control.visualFocus === true : false

    readonly property real level: !active ? 0
        : pressed ? Theme.statePressOpacity
        : focused ? Theme.stateFocusOpacity
        : hovered ? Theme.stateHoverOpacity : 0

    anchors.fill: parent
    radius: parent && parent.radius !== undefined ? parent.radius : 0
    color: Theme.onSurface
    opacity: level
}
