import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// One timer row: the name line, then two halves side by side: the time
// display at the right end of the left half, the start/pause, reset and
// delete buttons and the "Pause" check box at the left end of the right
// half. Where the half is too narrow for the three buttons in a line (a
// window under about 450 px), the delete button goes onto a line of its
// own below the other two: every control stays inside the row's card.
Item {
    id: rowView

    // Null for a moment while a removed row's entry goes away.
    required property TimerRow row
    // The row counts down (the chain's flag of it).
    property bool isRunning
    // The row carries the next marker.
    property bool isNext
    // The row may be removed now (not the only row, not running).
    property bool canRemove
    // What the tutorial points at.
    readonly property Item nameField: nameLine
    readonly property Item timeDisplay: display
    // The controls that take the keyboard's focus, in Tab order; the name
    // first, which takes it when no other is asked for.
    readonly property list<Item> controls: [nameLine, display, startButton, resetButton,
        deleteButton, pauseBox]

    // The time display was clicked: the duration picker may open.
    signal timeDisplayTapped()
    // The delete button was pressed.
    signal removeRequested()
    // The start/pause button was pressed; the chain decides what it does.
    signal toggleRequested()

    implicitHeight: nameLine.implicitHeight + Theme.spacingSmall + halves.height

    EditableTimerName {
        id: nameLine
        objectName: "timerName"
        width: parent.width
        name: rowView.row?.timerName ?? ""
        showMarker: rowView.isNext
        onRenamed: name => rowView.row.rename(name)
    }

    Item {
        id: halves
        y: nameLine.implicitHeight + Theme.spacingSmall
        width: parent.width
        height: Math.max(90, display.height, controls.implicitHeight)

        Item {
            id: leftHalf
            width: (parent.width - Theme.spacingLarge) / 2
            height: parent.height

            TimerDisplayContainer {
                id: display
                objectName: "timeDisplay"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                offeredWidth: leftHalf.width
                remainingText: rowView.row?.remainingText ?? ""
                durationText: rowView.row?.durationText ?? ""
                onTapped: rowView.timeDisplayTapped()
            }
        }

        Column {
            id: controls
            x: leftHalf.width + Theme.spacingLarge
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x
            spacing: 0

            Flow {
                width: parent.width
                spacing: Theme.spacingExtraSmall

                FilledIconButton {
                    id: startButton
                    objectName: "rowStartButton"

                    // The fill fades from primary to primary container twice a
                    // second while the row waits for the user; the animation
                    // exists only while the row blinks.
                    property color pulse: Theme.primary

                    fillColor: rowView.row?.isBlinking ? pulse : Theme.primary
                    glyph: rowView.isRunning ? Icons.pause : Icons.playArrow
                    Accessible.name: rowView.isRunning ? qsTr("Pause this timer", "timer.pauseThis")
                                                       : qsTr("Start this timer", "timer.startThis")
                    onClicked: rowView.toggleRequested()

                    ColorAnimation on pulse {
                        running: rowView.row?.isBlinking ?? false
                        from: Theme.primary
                        to: Theme.primaryContainer
                        duration: 500
                        loops: Animation.Infinite
                    }
                }

                IconButton {
                    id: resetButton
                    objectName: "resetButton"
                    glyph: Icons.restartAlt
                    toolTipText: qsTr("Reset this timer", "timer.resetThis")
                    onClicked: rowView.row.resetTimer()
                }

                IconButton {
                    id: deleteButton
                    objectName: "deleteButton"
                    glyph: Icons.deleteIcon
                    toolTipText: qsTr("Delete", "timer.delete")
                    enabled: rowView.canRemove
                    onClicked: rowView.removeRequested()
                }
            }

            CheckBox {
                id: pauseBox
                objectName: "pauseBox"
                // A long label is cut rather than leave the card.
                width: Math.min(implicitWidth, parent.width)
                leftPadding: 0
                focusPolicy: Qt.TabFocus
                text: qsTr("Pause", "timer.setting.pause")
                // Its text from the first frame: controls name themselves
                // only once a screen reader has started.
                Accessible.name: text
                checked: rowView.row?.pauseAfter ?? false
                onToggled: {
                    rowView.row.setPauseAfter(checked)
                    checked = Qt.binding(() => rowView.row?.pauseAfter ?? false)
                }
                // Enter ticks or clears it like Space.
                Keys.onReturnPressed: pauseBox.toggleByKey()
                Keys.onEnterPressed: pauseBox.toggleByKey()

                function toggleByKey() {
                    pauseBox.toggle()
                    pauseBox.toggled()
                }

                // The style's square, less its bounce: the style plays that
                // for 240 ms whenever a box is made ticked, so every row of a
                // list with pauses kept the window drawing after the start.
                // A tick by the user still eases in.
                indicator: Rectangle {
                    readonly property bool ticked: pauseBox.checkState === Qt.Checked

                    x: pauseBox.leftPadding
                    y: pauseBox.topPadding + (pauseBox.availableHeight - height) / 2
                    implicitWidth: 18
                    implicitHeight: 18
                    radius: Theme.radiusHairline
                    color: "transparent"
                    border.color: !pauseBox.enabled ? pauseBox.Material.hintTextColor
                        : ticked ? pauseBox.Material.accentColor : pauseBox.Material.secondaryTextColor
                    border.width: ticked ? width / 2 : 2
                    Behavior on border.width {
                        NumberAnimation { duration: 100; easing.type: Easing.OutCubic }
                    }

                    // The check mark: an L on its side, drawn, as an image
                    // would make Qt Quick load every image format plugin
                    // with the first row.
                    Item {
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -1.5
                        width: 12
                        height: 6
                        rotation: -45
                        scale: parent.ticked ? 1 : 0

                        Rectangle {
                            width: 2.2
                            height: parent.height
                            antialiasing: true
                            color: Theme.onPrimary
                        }
                        Rectangle {
                            y: parent.height - height
                            width: parent.width
                            height: 2.2
                            antialiasing: true
                            color: Theme.onPrimary
                        }
                        Behavior on scale {
                            NumberAnimation { duration: 100 }
                        }
                    }

                    // The state layer: a disc around the square.
                    Item {
                        x: (parent.width - width) / 2
                        y: (parent.height - height) / 2
                        width: 28
                        height: 28
                        z: -1

                        StateLayer {
                            control: pauseBox
                            // The focus ring shows the keyboard's focus.
                            focused: false
                            radius: width / 2
                            color: pauseBox.checked ? pauseBox.Material.accentColor
                                                    : Theme.onSurface
                        }
                    }
                }

                FocusRing {
                    objectName: "focusRing"
                    anchors.leftMargin: 0
                    anchors.topMargin: pauseBox.topInset
                    anchors.bottomMargin: pauseBox.bottomInset
                    radius: Theme.radiusExtraSmall
                    shown: pauseBox.visualFocus
                }
            }
        }
    }
}
