import QtQuick
import QtQuick.Controls
import Rudozu

// A number wheel of the duration picker: three numbers at a time, 40 px
// each, the chosen one in the middle on a highlight; no wrapping, no leading
// zeros. One notch of the mouse wheel (or a touchpad's scroll of the same
// amount) moves it by one number (WheelNotches), a click on the number above or below
// chooses that number, Up/Down step by one while it has the keyboard's focus
// and typed digits choose the number they make. A click or a turn gives it
// the keyboard's focus.
Tumbler {
    id: wheel

    // Digits typed in a row within a second make one number.
    property string typed

    implicitWidth: 100
    implicitHeight: 120
    visibleItemCount: 3
    wrap: false
    focusPolicy: Qt.StrongFocus
    activeFocusOnTab: true

    function step(by) {
        wheel.currentIndex = Math.max(0, Math.min(wheel.count - 1, wheel.currentIndex + by))
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
            wheel.step(event.key === Qt.Key_Up ? -1 : 1)
            event.accepted = true
            return
        }
        if (event.text.length !== 1 || event.text < "0" || event.text > "9")
            return
        wheel.typed = typingPause.running ? wheel.typed + event.text : event.text
        typingPause.restart()
        let at = -1
        for (let i = 0; i < wheel.count; ++i) {
            if (String(wheel.model[i]) === String(Number(wheel.typed))) {
                at = i
                break
            }
        }
        if (at < 0) {
            // Too large with the earlier digits: start again from this one.
            wheel.typed = event.text
            for (let i = 0; i < wheel.count; ++i) {
                if (String(wheel.model[i]) === event.text)
                    at = i
            }
        }
        if (at >= 0)
            wheel.currentIndex = at
        event.accepted = true
    }

    Timer {
        id: typingPause
        interval: 1000
    }

    WheelNotches {
        id: notches
    }

    delegate: Label {
        required property var modelData
        required property int index
        text: modelData
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.fontTitleLarge
        color: Theme.onSurface
        opacity: 1.0 - Math.abs(Tumbler.displacement) / 2
    }

    Rectangle {
        z: -1
        anchors.centerIn: parent
        width: parent.width
        height: 40
        radius: Theme.radiusSmall
        color: Theme.secondaryContainer
    }

    FocusRing {
        objectName: "focusRing"
        radius: Theme.radiusSmall + Theme.spacingHairline
        shown: wheel.activeFocus
    }

    // The pointer, all of it: the Tumbler's own view moves by more than one
    // number per wheel notch and takes no clicks. A notch (or a touchpad's
    // scroll of the same amount) is one number; a drag moves one number per
    // 40 px; a click on the number above or below chooses it.
    MouseArea {
        id: pointer

        property real pressY
        property int pressIndex
        property bool dragged

        // Above the Tumbler's own view, which is put in after this.
        z: 2
        anchors.fill: parent
        cursorShape: Qt.SizeVerCursor

        onPressed: event => {
            // The wheel the user reaches for takes the typed digits and keys.
            wheel.forceActiveFocus(Qt.MouseFocusReason)
            pointer.pressY = event.y
            pointer.pressIndex = wheel.currentIndex
            pointer.dragged = false
        }
        onPositionChanged: event => {
            const distance = pointer.pressY - event.y
            if (Math.abs(distance) > 4)
                pointer.dragged = true
            if (pointer.dragged) {
                wheel.currentIndex = Math.max(0, Math.min(wheel.count - 1,
                    pointer.pressIndex + Math.round(distance / 40)))
            }
        }
        onClicked: event => {
            if (pointer.dragged)
                return
            if (event.y < wheel.height / 3)
                wheel.step(-1)
            else if (event.y > wheel.height * 2 / 3)
                wheel.step(1)
        }
        onWheel: event => {
            wheel.forceActiveFocus(Qt.MouseFocusReason)
            // Turning the wheel away from oneself shows the earlier numbers.
            wheel.step(-notches.take(event.angleDelta.y, event.pixelDelta.y))
            event.accepted = true
        }
    }
}
