import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Rudozu

// A modal dialog in the middle of the window: rounded, in the surface
// colour, its title large.
Dialog {
    id: dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 24
    topPadding: 16
    bottomPadding: 8
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface

    background: Rectangle {
        radius: 28
        color: Theme.surface
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.outlineVariant
        layer.enabled: true
        layer.effect: ElevationEffect {
            elevation: 24
        }
    }

    header: Label {
        text: dialog.title
        visible: text.length > 0
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        // Titles carry names of any content: shown as written, wrapped so
        // that the question after a long name stays readable.
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        font.pixelSize: 22
        color: Theme.onSurface
    }
}
