import QtQuick
import QtQuick.Controls
import Rudozu

// The large start/stop button floating at the bottom trailing corner of the
// main screen: a play or pause symbol on a raised square with round corners.
AbstractButton {
    id: button

    // The chain counts down: a press stops it.
    required property bool running

    objectName: "fab"
    width: 96
    height: 96
    focusPolicy: Qt.TabFocus
    // Says what a press does now.
    Accessible.name: running ? qsTr("Stop", "timer.stop") : qsTr("Start", "timer.start")
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    background: Item {
        Shadow {
            radius: Theme.radiusExtraLarge
            elevation: button.pressed ? 8 : 6
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusExtraLarge
            color: Theme.primaryContainer

            StateLayer {
                control: button
                // The focus ring shows the keyboard's focus.
                focused: false
                color: Theme.onPrimaryContainer
            }
        }
    }
    contentItem: MaterialIcon {
        text: button.running ? Icons.pause : Icons.playArrow
        size: ScreenRules.startIconSize
        color: Theme.onPrimaryContainer
    }

    // Outside the background, beside its shadow.
    FocusRing {
        objectName: "focusRing"
        gap: Theme.spacingExtraSmall
        radius: Theme.radiusExtraLarge + Theme.spacingExtraSmall
        border.color: Theme.onSurface
        shown: button.visualFocus
    }
}
