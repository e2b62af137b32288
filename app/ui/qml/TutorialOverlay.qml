import QtQuick
import QtQuick.Controls
import Rudozu

// Coach marks over the main screen: the screen is shaded, one control at a
// time is cut out and pulses, a short white text beside it says what it is
// for, and under it how far the tutorial has come ("2 / 5") and how to go
// on. A click anywhere (or Enter, Space) goes to the next mark, "SKIP" or
// Escape ends it at once; nothing underneath takes a click or a key while it
// shows. "SKIP" stands above the start button, the last mark, or at the
// other corner where the current mark or its text would be under it. The
// cut-out follows its control when the page scrolls, the window changes size
// or the control moves: on their change signals (TrackedRect).
FocusScope {
    id: overlay

    // The main screen whose controls are shown: it names the list's title
    // block, the add button, the start button and its list of rows.
    property Item screen
    // Each: { id, item, circle, text, size, bold, align: "centre"|"right", beside: bool }
    property var targets: []
    // What the texts keep clear of: the marks' controls and the first row.
    property var avoided: []
    readonly property alias step: steps.step
    readonly property alias running: steps.running
    readonly property alias lastStep: steps.lastStep
    readonly property var target: running && step < targets.length ? targets[step] : null
    readonly property alias hole: hole
    readonly property alias skipButton: skipButton

    readonly property int margin: 10
    readonly property int textMargin: 20
    readonly property int moveMs: ScreenRules.animations ? 600 : 0

    // Finished or skipped: the tutorial has been seen.
    signal seen

    visible: running || fadeOut.running
    enabled: running

    // Builds the marks from the main screen as it is now and shows the first.
    function start() {
        const list = [{ id: "listName", item: screen.titleBlock, circle: false,
                        text: qsTr("Name this list", "tutorial.listName"), size: Theme.fontTitleMedium, bold: false,
                        align: "centre", beside: false }]
        if (screen.mainController.rowCount > 0)
            screen.scrollToIndex(0)
        const entry = screen.mainController.rowCount > 0 ? screen.list.entryAt(0) : null
        if (entry) {
            list.push({ id: "timerName", item: entry.timerView.nameField, circle: false,
                        text: qsTr("Name the timer", "tutorial.timerName"), size: Theme.fontTitleMedium, bold: false,
                        align: "centre", beside: false })
            list.push({ id: "timerDuration", item: entry.timerView.timeDisplay,
                        circle: false, text: qsTr("Set timer duration", "tutorial.timerDuration"), size: Theme.fontTitleMedium,
                        bold: false, align: "centre", beside: false })
        }
        list.push({ id: "addTimer", item: screen.addTimerButton, circle: true,
                    text: qsTr("Add next timer", "tutorial.addTimer"), size: Theme.fontTitleMedium, bold: false,
                    align: "right", beside: false })
        list.push({ id: "start", item: screen.startButton, circle: true,
                    text: qsTr("START!", "tutorial.start"), size: Theme.fontTitleLargeDense, bold: true,
                    align: "right", beside: true })
        fadeOut.stop()
        opacity = 1
        targets = list.filter(t => t.item !== null)
        avoided = targets.map(t => t.item).concat(entry ? [entry.timerView] : [])
        from = Qt.rect(width / 2, height / 2, 0, 0)
        steps.start(targets.length)
        moveIn.restart()
        forceActiveFocus()
    }

    function advance() {
        if (!running)
            return
        from = Qt.rect(hole.x, hole.y, hole.width, hole.height)
        steps.advance()
        if (running)
            moveIn.restart()
    }

    function skip() {
        steps.skip()
    }

    TutorialProgress {
        id: steps
        onEnded: {
            overlay.targets = []
            overlay.avoided = []
            overlay.seen()
            if (ScreenRules.animations)
                fadeOut.restart()
        }
    }

    // The current mark's control in the overlay's coordinates, recomputed
    // whenever it or anything around it moves.
    TrackedRect {
        id: tracked
        item: overlay.target ? overlay.target.item : null
        frame: overlay
    }

    // The highlighted area of the current mark in the overlay's coordinates:
    // the control and 10 px around it; a circle around its middle. It stays
    // where it was while the control is hidden or gone.
    property rect to: Qt.rect(0, 0, 0, 0)
    property rect from: Qt.rect(0, 0, 0, 0)
    property real progress: 1

    function follow() {
        if (!target || !tracked.valid)
            return
        const r = tracked.rect
        let next
        if (target.circle) {
            const d = Math.max(r.width, r.height) + 2 * margin
            next = Qt.rect(r.x + r.width / 2 - d / 2, r.y + r.height / 2 - d / 2, d, d)
        } else {
            next = Qt.rect(r.x - margin, r.y - margin, r.width + 2 * margin,
                           r.height + 2 * margin)
        }
        if (next.x !== to.x || next.y !== to.y || next.width !== to.width
                || next.height !== to.height)
            to = next
    }

    Connections {
        target: tracked
        function onRectChanged() {
            overlay.follow()
        }
    }

    NumberAnimation {
        id: moveIn
        target: overlay
        property: "progress"
        from: 0
        to: 1
        duration: overlay.moveMs
        easing.type: Easing.InOutCubic
    }

    NumberAnimation {
        id: fadeOut
        target: overlay
        property: "opacity"
        from: 1
        to: 0
        duration: 600
        easing.type: Easing.InOutCubic
    }

    Item {
        id: hole
        objectName: "tutorialHole"
        x: overlay.from.x + (overlay.to.x - overlay.from.x) * overlay.progress
        y: overlay.from.y + (overlay.to.y - overlay.from.y) * overlay.progress
        width: overlay.from.width + (overlay.to.width - overlay.from.width) * overlay.progress
        height: overlay.from.height + (overlay.to.height - overlay.from.height) * overlay.progress
        readonly property real radius: overlay.target && overlay.target.circle
                                       ? Math.min(width, height) / 2 : Theme.radiusSmall
    }

    TutorialShade {
        anchors.fill: parent
        hole: Qt.rect(hole.x, hole.y, hole.width, hole.height)
        holeRadius: hole.radius
        pulsing: overlay.running
    }

    // Takes every click: none reaches the screen underneath.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onClicked: overlay.advance()
        onWheel: wheel => wheel.accepted = true
    }

    TutorialCaption {
        id: captionBox
        anchors.fill: parent
        target: overlay.target
        avoided: overlay.avoided
        holeMargin: overlay.margin
        textMargin: overlay.textMargin
        shown: overlay.running
        progress: overlay.progress
        stepText: qsTr("%1 / %2", "tutorial.step").arg(overlay.step + 1).arg(overlay.targets.length)
    }
    readonly property Item caption: captionBox.caption
    readonly property Item cue: captionBox.cue

    AbstractButton {
        id: skipButton
        objectName: "tutorialSkip"
        visible: overlay.running && !overlay.lastStep
        // Above the start button; at the bottom's other end when the mark
        // or its text would be under it there.
        readonly property rect startMark: startTracked.valid
            ? startTracked.rect : Qt.rect(overlay.width, overlay.height, 0, 0)
        readonly property real aboveY: startMark.y - overlay.margin - Theme.spacingLarge - height
        readonly property bool crowded: {
            const r = Qt.rect(overlay.width - Theme.spacingExtraLarge - width, aboveY, width, height)
            const caption = overlay.caption
            const cue = overlay.cue
            const meets = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width
                && a.y < b.y + b.height && b.y < a.y + a.height
            return aboveY < 0 || meets(r, Qt.rect(hole.x, hole.y, hole.width, hole.height))
                || meets(r, Qt.rect(caption.x, caption.y, Math.max(caption.width, cue.width),
                                    cue.y + cue.height - caption.y))
        }
        x: crowded ? Theme.spacingExtraLarge : overlay.width - Theme.spacingExtraLarge - width
        y: crowded ? overlay.height - Theme.spacingExtraLarge - height : aboveY
        padding: Theme.spacingSmall
        focusPolicy: Qt.NoFocus
        text: qsTr("SKIP", "tutorial.skip")
        Accessible.name: text
        contentItem: Text {
            text: skipButton.text
            color: Theme.onShade
            font.pixelSize: Theme.fontTitleLargeDense
        }
        onClicked: overlay.skip()
    }

    // The start button, which "SKIP" stands above; the snackbar lifts it.
    TrackedRect {
        id: startTracked
        item: overlay.running && overlay.screen ? overlay.screen.startButton : null
        frame: overlay
    }

    Keys.onShortcutOverride: event => event.accepted = true
    Keys.onEscapePressed: skip()
    Keys.onReturnPressed: advance()
    Keys.onEnterPressed: advance()
    Keys.onSpacePressed: advance()
    Keys.onPressed: event => event.accepted = true
}
