import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// The one transient message of the main screen: a bar at the bottom that
// goes away by itself after a few seconds, or stays until it is acted on; a
// new message replaces the shown one. A message may offer one action (a text button at the trailing end),
// which hides the bar when pressed. Nothing runs while no message is shown.
Rectangle {
    id: bar

    property int timeoutMs: 4000
    // Longer with an action, so that there is time to reach it.
    property int actionTimeoutMs: 6000
    readonly property bool shown: state === "shown"
    // It will go away by itself (it was not shown to stay).
    readonly property bool goesByItself: hideTimer.running
    readonly property alias actionButton: action

    // The action was pressed.
    signal actionTriggered()
    // The bar went away by itself, by a click or by its action.
    signal dismissed()

    // With `stays`, the bar has no timeout: it goes with a click, its
    // action, hide() or the next message.
    function show(text, actionText, stays) {
        label.text = text
        action.text = actionText ?? ""
        bar.state = "shown"
        hideTimer.interval = action.text.length > 0 ? bar.actionTimeoutMs : bar.timeoutMs
        if (stays === true)
            hideTimer.stop()
        else
            hideTimer.restart()
    }

    function hide() {
        hideTimer.stop()
        if (!bar.shown)
            return
        bar.state = ""
        bar.dismissed()
    }

    objectName: "snackbar"
    implicitHeight: Math.max(48, label.implicitHeight + 28)
    radius: Theme.radiusExtraSmall
    color: Theme.inverseSurface
    opacity: 0
    visible: opacity > 0

    states: State {
        name: "shown"
        PropertyChanges {
            target: bar
            opacity: 1
        }
    }
    transitions: Transition {
        NumberAnimation {
            property: "opacity"
            duration: ScreenRules.animations ? 150 : 0
        }
    }

    TapHandler {
        onTapped: bar.hide()
    }

    Label {
        id: label
        objectName: "snackbarText"
        anchors.left: parent.left
        anchors.right: action.visible ? action.left : parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: Theme.spacingLarge
        anchors.rightMargin: action.visible ? Theme.spacingSmall : Theme.spacingLarge
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        // Four lines are about as high as the start button beside the bar.
        maximumLineCount: 4
        elide: Text.ElideRight
        color: Theme.onInverseSurface
        font.pixelSize: Theme.fontBodyMedium
    }

    TextButton {
        id: action
        objectName: "snackbarAction"
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingSmall
        anchors.verticalCenter: parent.verticalCenter
        visible: text.length > 0 && bar.shown
        // Tab reaches it; a click leaves the keyboard's focus where it was.
        focusPolicy: Qt.TabFocus
        Material.foreground: Theme.inversePrimary
        onClicked: {
            bar.actionTriggered()
            bar.hide()
        }
    }

    Timer {
        id: hideTimer
        interval: bar.timeoutMs
        onTriggered: bar.hide()
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: label.text
}
