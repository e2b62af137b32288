import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// The base of every dialog: modal in the middle of the window, rounded, in
// the surface colour, its title large, in the theme's colours. A dialog sets
// preferredWidth (a narrower window keeps dialogMargin free at each side)
// and puts its actions in a DialogButtons footer: a button with the accept
// role accepts, one with the reject role rejects. With enterAccepts, Enter
// accepts from anywhere in the dialog while `acceptable` holds, unless the
// item with the focus takes Enter itself (a button presses, a switch
// toggles). Escape or a click outside closes it as a "Cancel" would.
Dialog {
    id: dialog

    // The width wanted when the window is wide enough; 0: the content's own.
    property real preferredWidth: 0
    property bool enterAccepts: false
    property bool acceptable: true

    // Accepts the dialog if it may be accepted now.
    function acceptIfAllowed() {
        if (dialog.acceptable)
            dialog.accept()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: preferredWidth > 0
        ? Math.min(preferredWidth, parent ? parent.width - 2 * Theme.dialogMargin : preferredWidth)
        : implicitWidth
    modal: true
    // A modal question takes the keyboard whatever is behind it (the
    // tutorial's overlay too), so that Enter and Escape answer it.
    focus: true
    padding: Theme.spacingExtraLarge
    topPadding: Theme.spacingLarge
    bottomPadding: Theme.spacingSmall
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
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, Theme.scrimOpacity)
    }

    // Shortcuts under a modal popup are blocked: of two dialogs open, only the
    // upper one's Enter acts.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: dialog.enterAccepts && dialog.opened
        onActivated: dialog.acceptIfAllowed()
    }

    background: Item {
        Shadow {
            radius: Theme.radiusExtraLarge
            elevation: 24
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusExtraLarge
            color: Theme.surface
            border.width: Theme.dark ? 1 : 0
            border.color: Theme.outlineVariant
        }
    }

    header: Label {
        text: dialog.title
        visible: text.length > 0
        topPadding: Theme.spacingExtraLarge
        leftPadding: Theme.spacingExtraLarge
        rightPadding: Theme.spacingExtraLarge
        // Titles carry names of any content: shown as written, wrapped so
        // that the question after a long name stays readable.
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        font.pixelSize: Theme.fontTitleLarge
        color: Theme.onSurface
    }
}
