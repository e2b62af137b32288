import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
    // A dialog lives in the window's overlay, outside the screen's items, and
    // does not inherit their colours: text fields, cursors, selections and
    // check boxes would take the style's own accent otherwise.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface

    // The item that had the keyboard's focus before the dialog opened gets it
    // back when the dialog closes, so that keyboard use goes on where it was.
    property Item focusBefore

    onAboutToShow: dialog.focusBefore = Overlay.overlay ? Overlay.overlay.Window.activeFocusItem : null
    onClosed: {
        const item = dialog.focusBefore
        dialog.focusBefore = null
        if (item && item.visible && item.enabled)
            item.forceActiveFocus(item.visualFocus === false ? Qt.OtherFocusReason : Qt.TabFocusReason)
    }

    // The scrim behind, dark in both themes (the style's own is light grey in
    // the dark theme).
    Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
    }

    background: Item {
        Shadow {
            radius: 28
            elevation: 24
        }
        Rectangle {
            anchors.fill: parent
            radius: 28
            color: Theme.surface
            border.width: Theme.dark ? 1 : 0
            border.color: Theme.outlineVariant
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
