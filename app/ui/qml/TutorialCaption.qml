import QtQuick
import QtQuick.Controls
import Rudozu

// The tutorial's text for the current mark beside or under its cut-out, and
// under the text how far the tutorial has come and how to go on, both kept
// inside the screen by `textMargin`.
Item {
    id: box

    // The mark: { text, size, bold, align: "centre"|"right", beside: bool }, or null.
    required property var target
    // The cut-out, in the box's coordinates.
    required property rect hole
    required property int textMargin
    required property bool shown
    // How far the move to this mark has come, from 0 to 1.
    required property real progress
    // "2 / 5".
    required property string stepText
    readonly property alias caption: caption
    readonly property alias cue: cue

    Label {
        id: caption
        objectName: "tutorialText"
        readonly property real maxWidth: Math.max(0, box.width - 2 * box.textMargin)
        width: Math.min(implicitWidth, maxWidth)
        text: box.target ? box.target.text : ""
        color: Theme.onShade
        font.pixelSize: box.target ? box.target.size : Theme.fontTitleMedium
        font.bold: box.target ? box.target.bold : false
        wrapMode: Text.Wrap
        horizontalAlignment: box.target && box.target.align === "right" ? Text.AlignRight
                                                                                 : Text.AlignHCenter
        opacity: box.progress
        x: {
            const t = box.target
            if (!t)
                return 0
            let left
            if (t.beside)
                left = box.hole.x - box.textMargin - width
            else if (t.align === "right")
                left = box.hole.x + box.hole.width - width
            else
                left = box.hole.x + box.hole.width / 2 - width / 2
            return Math.max(box.textMargin,
                            Math.min(left, box.width - box.textMargin - width))
        }
        y: {
            const t = box.target
            if (!t)
                return 0
            const block = height + cue.anchors.topMargin + cue.height
            if (t.beside)
                return box.hole.y + box.hole.height / 2 - block / 2
            return Math.min(box.hole.y + box.hole.height + box.textMargin,
                            box.height - box.textMargin - block)
        }
    }

    // How far the tutorial has come and how to go on, under the caption and
    // aligned with it.
    Row {
        id: cue
        objectName: "tutorialCue"
        anchors.top: caption.bottom
        anchors.topMargin: Theme.spacingSmall
        x: {
            const t = box.target
            const left = t && t.align === "right" ? caption.x + caption.width - width
                                                   : caption.x + caption.width / 2 - width / 2
            return Math.max(box.textMargin,
                            Math.min(left, box.width - box.textMargin - width))
        }
        spacing: Theme.spacingMedium
        opacity: box.progress * 0.8
        visible: box.shown

        Label {
            objectName: "tutorialStepCount"
            text: box.stepText
            color: Theme.onShade
            font.pixelSize: Theme.fontLabelLarge
            font.bold: true
        }
        Label {
            objectName: "tutorialNext"
            text: qsTr("Click to continue", "tutorial.next")
            color: Theme.onShade
            font.pixelSize: Theme.fontLabelLarge
        }
    }
}
