import QtQuick
import QtQuick.Controls
import Rudozu

// Coach marks over the main screen: the screen is shaded, one control at a
// time is cut out and pulses, a short white text beside it says what it is
// for, and under it how far the tutorial has come ("2 / 5") and how to go
// on. A click anywhere (or Enter, Space) goes to the next mark, "SKIP" or
// Escape ends it at once; nothing underneath takes a click or a key while it
// shows. "SKIP" stands above the start button, the last mark, or at the
// other corner where the current mark or its text would be under it. The cut-out follows its control when the page scrolls or the window
// changes size.
FocusScope {
    id: overlay

    // The main screen whose controls are shown.
    property Item screen
    // Each: { id, item, circle, text, size, bold, align: "centre"|"right", beside: bool }
    property var targets: []
    property int step: -1
    readonly property bool running: step >= 0
    readonly property var target: running && step < targets.length ? targets[step] : null
    readonly property bool lastStep: running && step === targets.length - 1
    readonly property alias hole: hole
    readonly property alias skipButton: skipButton
    readonly property alias caption: caption
    readonly property alias cue: cue

    readonly property int margin: 10
    readonly property int textMargin: 20
    readonly property int moveMs: ScreenRules.animations ? 600 : 0

    // Finished or skipped: the tutorial has been seen.
    signal seen

    visible: running || fadeOut.running
    enabled: running

    function findChild(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findChild(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // Builds the marks from the main screen as it is now and shows the first.
    function start() {
        const list = [{ id: "listName", item: screen.titleBlock, circle: false,
                        text: Strings.tr.tutorial.listName, size: 16, bold: false,
                        align: "centre", beside: false }]
        if (screen.mainController.rowCount > 0)
            screen.scrollToIndex(0)
        const entry = screen.mainController.rowCount > 0 ? screen.list.entryAt(0) : null
        if (entry) {
            list.push({ id: "timerName", item: findChild(entry, "timerName"), circle: false,
                        text: Strings.tr.tutorial.timerName, size: 16, bold: false,
                        align: "centre", beside: false })
            list.push({ id: "timerDuration", item: findChild(entry, "timeDisplay"),
                        circle: false, text: Strings.tr.tutorial.timerDuration, size: 16,
                        bold: false, align: "centre", beside: false })
        }
        list.push({ id: "addTimer", item: screen.addTimerButton, circle: true,
                    text: Strings.tr.tutorial.addTimer, size: 16, bold: false,
                    align: "right", beside: false })
        list.push({ id: "start", item: screen.startButton, circle: true,
                    text: Strings.tr.tutorial.start, size: 20, bold: true,
                    align: "right", beside: true })
        fadeOut.stop()
        opacity = 1
        targets = list.filter(t => t.item !== null)
        from = Qt.rect(width / 2, height / 2, 0, 0)
        step = 0
        follow()
        moveIn.restart()
        forceActiveFocus()
    }

    function advance() {
        if (!running)
            return
        if (step + 1 >= targets.length) {
            end()
            return
        }
        from = Qt.rect(hole.x, hole.y, hole.width, hole.height)
        step = step + 1
        follow()
        moveIn.restart()
    }

    function skip() {
        if (running)
            end()
    }

    function end() {
        step = -1
        targets = []
        seen()
        if (ScreenRules.animations)
            fadeOut.restart()
    }

    // The highlighted area of the current mark in the overlay's coordinates:
    // the control and 10 px around it; a circle around its middle.
    property rect to: Qt.rect(0, 0, 0, 0)
    property rect from: Qt.rect(0, 0, 0, 0)
    property real progress: 1

    function follow() {
        const item = target ? target.item : null
        if (!item || !item.visible)
            return
        const r = item.mapToItem(overlay, 0, 0, item.width, item.height)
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

    // Keeps the cut-out on its control while the page scrolls or the window
    // changes; runs only while the tutorial shows.
    Timer {
        interval: 16
        repeat: true
        running: overlay.running
        onTriggered: overlay.follow()
    }
    onWidthChanged: follow()
    onHeightChanged: follow()

    // The shade: four bands around the cut-out, and in its corners a frame
    // whose inner edge rounds them (by 8, or round). Only the small corner
    // frame is rounded, so that no renderer has to draw a shape the size of
    // the window (the software one keeps rounded shapes as images).
    Item {
        id: hole
        objectName: "tutorialHole"
        x: overlay.from.x + (overlay.to.x - overlay.from.x) * overlay.progress
        y: overlay.from.y + (overlay.to.y - overlay.from.y) * overlay.progress
        width: overlay.from.width + (overlay.to.width - overlay.from.width) * overlay.progress
        height: overlay.from.height + (overlay.to.height - overlay.from.height) * overlay.progress
        readonly property real radius: overlay.target && overlay.target.circle
                                       ? Math.min(width, height) / 2 : 8
    }
    readonly property color shade: Qt.rgba(0, 0, 0, 0.83)
    Rectangle {
        width: overlay.width
        height: Math.max(0, hole.y)
        color: overlay.shade
    }
    Rectangle {
        y: hole.y + hole.height
        width: overlay.width
        height: Math.max(0, overlay.height - y)
        color: overlay.shade
    }
    Rectangle {
        y: hole.y
        width: Math.max(0, hole.x)
        height: hole.height
        color: overlay.shade
    }
    Rectangle {
        x: hole.x + hole.width
        y: hole.y
        width: Math.max(0, overlay.width - x)
        height: hole.height
        color: overlay.shade
    }
    Item {
        x: hole.x
        y: hole.y
        width: hole.width
        height: hole.height
        clip: true

        Rectangle {
            // Wide enough that its outer rounding stays outside the cut-out.
            readonly property real frame: Math.ceil(hole.radius * 0.42) + 2
            x: -frame
            y: -frame
            width: hole.width + 2 * frame
            height: hole.height + 2 * frame
            radius: hole.radius + frame
            color: "transparent"
            border.width: frame
            border.color: overlay.shade
        }
    }

    // The pulse: a white ring that leaves the cut-out and fades, every 500 ms.
    Rectangle {
        id: pulse
        property real grow: 0
        x: hole.x - grow
        y: hole.y - grow
        width: hole.width + 2 * grow
        height: hole.height + 2 * grow
        radius: hole.radius + grow
        color: "transparent"
        border.width: 2
        border.color: "white"
        opacity: 0.8 * (1 - grow / 10)
        visible: overlay.running

        NumberAnimation on grow {
            running: overlay.running && ScreenRules.animations
            loops: Animation.Infinite
            from: 0
            to: 10
            duration: 500
        }
    }

    // Takes every click: none reaches the screen underneath.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onClicked: overlay.advance()
        onWheel: wheel => wheel.accepted = true
    }

    Label {
        id: caption
        objectName: "tutorialText"
        readonly property real maxWidth: Math.max(0, overlay.width - 2 * overlay.textMargin)
        width: Math.min(implicitWidth, maxWidth)
        text: overlay.target ? overlay.target.text : ""
        color: "white"
        font.pixelSize: overlay.target ? overlay.target.size : 16
        font.bold: overlay.target ? overlay.target.bold : false
        wrapMode: Text.Wrap
        horizontalAlignment: overlay.target && overlay.target.align === "right" ? Text.AlignRight
                                                                                 : Text.AlignHCenter
        opacity: overlay.progress
        x: {
            const t = overlay.target
            if (!t)
                return 0
            let left
            if (t.beside)
                left = hole.x - overlay.textMargin - width
            else if (t.align === "right")
                left = hole.x + hole.width - width
            else
                left = hole.x + hole.width / 2 - width / 2
            return Math.max(overlay.textMargin,
                            Math.min(left, overlay.width - overlay.textMargin - width))
        }
        y: {
            const t = overlay.target
            if (!t)
                return 0
            const block = height + cue.anchors.topMargin + cue.height
            if (t.beside)
                return hole.y + hole.height / 2 - block / 2
            return Math.min(hole.y + hole.height + overlay.textMargin,
                            overlay.height - overlay.textMargin - block)
        }
    }

    // How far the tutorial has come and how to go on, under the caption and
    // aligned with it.
    Row {
        id: cue
        objectName: "tutorialCue"
        anchors.top: caption.bottom
        anchors.topMargin: 8
        x: {
            const t = overlay.target
            const left = t && t.align === "right" ? caption.x + caption.width - width
                                                   : caption.x + caption.width / 2 - width / 2
            return Math.max(overlay.textMargin,
                            Math.min(left, overlay.width - overlay.textMargin - width))
        }
        spacing: 12
        opacity: overlay.progress * 0.8
        visible: overlay.running

        Label {
            objectName: "tutorialStepCount"
            text: Strings.tutorialStep(overlay.step + 1, overlay.targets.length)
            color: "white"
            font.pixelSize: 14
            font.bold: true
        }
        Label {
            objectName: "tutorialNext"
            text: Strings.tr.tutorial.next
            color: "white"
            font.pixelSize: 14
        }
    }

    AbstractButton {
        id: skipButton
        objectName: "tutorialSkip"
        visible: overlay.running && !overlay.lastStep
        // Above the start button; at the bottom's other end when the mark
        // or its text would be under it there.
        readonly property rect startMark: {
            const button = overlay.screen ? overlay.screen.startButton : null
            overlay.width
            overlay.height
            return button ? button.mapToItem(overlay, 0, 0, button.width, button.height)
                          : Qt.rect(overlay.width, overlay.height, 0, 0)
        }
        readonly property real aboveY: startMark.y - overlay.margin - 16 - height
        readonly property bool crowded: {
            const r = Qt.rect(overlay.width - 24 - width, aboveY, width, height)
            const meets = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width
                && a.y < b.y + b.height && b.y < a.y + a.height
            return aboveY < 0 || meets(r, Qt.rect(hole.x, hole.y, hole.width, hole.height))
                || meets(r, Qt.rect(caption.x, caption.y, Math.max(caption.width, cue.width),
                                    cue.y + cue.height - caption.y))
        }
        x: crowded ? 24 : overlay.width - 24 - width
        y: crowded ? overlay.height - 24 - height : aboveY
        padding: 8
        focusPolicy: Qt.NoFocus
        text: "SKIP"
        Accessible.name: text
        contentItem: Text {
            text: skipButton.text
            color: "white"
            font.pixelSize: 20
        }
        onClicked: overlay.skip()
    }

    Keys.onShortcutOverride: event => event.accepted = true
    Keys.onEscapePressed: skip()
    Keys.onReturnPressed: advance()
    Keys.onEnterPressed: advance()
    Keys.onSpacePressed: advance()
    Keys.onPressed: event => event.accepted = true
}
