import QtQuick
import QtQuick.Controls
import Rudozu

// The time display of a row: the remaining time in large digits, the set
// duration small below it. Its size follows the width its half of the row
// offers. A click, or Space or Enter while it has the keyboard's focus, asks
// for the duration picker.
Rectangle {
    id: box

    property real offeredWidth: ScreenRules.timeDisplayMaxWidth
    property string remainingText
    property string durationText
    readonly property real digitScale: ScreenRules.timeDisplayScale(offeredWidth)

    signal tapped()

    width: ScreenRules.timeDisplayWidth(offeredWidth)
    height: column.implicitHeight + 2 * Theme.spacingSmall
    radius: Theme.radiusSmall
    color: Theme.surface
    border.width: 1
    border.color: Theme.outline
    activeFocusOnTab: true

    Keys.onPressed: event => {
        if (event.modifiers === Qt.NoModifier && (event.key === Qt.Key_Space
                || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            event.accepted = true
            box.tapped()
        }
    }

    FocusRing {
        objectName: "focusRing"
        radius: box.radius + Theme.spacingHairline
        shown: box.activeFocus
    }

    Column {
        id: column
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingMedium
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingSmall
        anchors.verticalCenter: parent.verticalCenter

        Label {
            objectName: "remainingLabel"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: box.remainingText
            font.pixelSize: Math.round(Theme.fontDisplayMedium * box.digitScale)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Theme.fontBodySmall
            color: Theme.onSurface
        }
        Label {
            objectName: "durationLabel"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: box.durationText
            font.pixelSize: Theme.fontBodySmall
            color: Theme.onSurface
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: box.tapped()
    }

    Accessible.role: Accessible.Button
    Accessible.name: box.remainingText
    Accessible.onPressAction: box.tapped()
}
