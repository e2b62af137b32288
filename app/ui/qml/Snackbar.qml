import QtQuick
import QtQuick.Controls
import Rudozu

// The one transient message of the main screen: a bar at the bottom that
// goes away by itself after a few seconds; a new message replaces the shown
// one. Nothing runs while no message is shown.
Rectangle {
    id: bar

    property int timeoutMs: 4000
    readonly property bool shown: state === "shown"

    function show(text) {
        label.text = text
        bar.state = "shown"
        hideTimer.restart()
    }

    function hide() {
        hideTimer.stop()
        bar.state = ""
    }

    objectName: "snackbar"
    implicitHeight: Math.max(48, label.implicitHeight + 28)
    radius: 4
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

    Label {
        id: label
        objectName: "snackbarText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        color: Theme.onInverseSurface
        font.pixelSize: 14
    }

    TapHandler {
        onTapped: bar.hide()
    }

    Timer {
        id: hideTimer
        interval: bar.timeoutMs
        onTriggered: bar.hide()
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: label.text
}
