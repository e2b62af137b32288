import QtQuick
import QtQuick.Controls
import Rudozu

// The tutorial's text for the current mark beside or under its cut-out, and
// under the text how far the tutorial has come and how to go on; the two
// stand where they cover none of the marks nor the row they are on, inside
// the screen by `textMargin` (CaptionPlacer).
Item {
    id: box

    // The mark: { item, text, size, bold, align: "centre"|"right", beside: bool }, or null.
    required property var target
    // The controls that the text keeps clear of: every mark's and the row's.
    required property var avoided
    // How far a cut-out reaches beyond its control.
    required property int holeMargin
    required property int textMargin
    required property bool shown
    // How far the move to this mark has come, from 0 to 1.
    required property real progress
    // "2 / 5".
    required property string stepText
    readonly property alias caption: caption
    readonly property alias cue: cue

    CaptionPlacer {
        id: placer
        frame: box
        mark: box.target ? box.target.item : null
        avoided: box.avoided
        margin: box.holeMargin
        gap: box.textMargin
        size: Qt.size(placer.blockWidth, caption.height + cue.anchors.topMargin + cue.height)
        beside: box.target ? box.target.beside : false
        alignRight: box.target ? box.target.align === "right" : false

        readonly property real blockWidth: Math.max(caption.width, cue.width)

        // Where an item of `width` stands within the text's block.
        function xFor(width) {
            const room = blockWidth - width
            return position.x + (alignRight ? room : room / 2)
        }
    }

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
        x: placer.xFor(width)
        y: placer.position.y
    }

    // How far the tutorial has come and how to go on, under the caption and
    // aligned with it.
    Row {
        id: cue
        objectName: "tutorialCue"
        anchors.top: caption.bottom
        anchors.topMargin: Theme.spacingSmall
        x: placer.xFor(width)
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
