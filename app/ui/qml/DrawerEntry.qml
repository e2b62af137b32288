import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rudozu

// One row of the drawer: a leading icon and a title on one line; more
// controls may follow the title. Enter runs it like Space; the shortcut's
// text shows while it is hovered.
ItemDelegate {
    id: entry

    property string glyph
    property string shortcutText
    default property alias trailing: row.data

    Layout.fillWidth: true
    implicitHeight: 48
    leftPadding: Theme.spacingLarge
    rightPadding: Theme.spacingLarge
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    // The state layer instead of the style's ripple, which the software
    // renderer draws unclipped, as a disc over the drawer.
    background: Item {
        StateLayer {
            control: entry
        }
    }

    contentItem: RowLayout {
        id: row
        spacing: Theme.spacingLarge

        MaterialIcon {
            text: entry.glyph
            color: Theme.onSurfaceVariant
        }
        Label {
            Layout.fillWidth: true
            text: entry.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.onSurface
            font.pixelSize: Theme.fontBodyMedium
        }
        Label {
            visible: entry.shortcutText.length > 0 && entry.hovered
            text: entry.shortcutText
            color: Theme.onSurfaceVariant
            font.pixelSize: Theme.fontLabelMedium
        }
    }

    // Where the keyboard's focus is, plainly, just inside the row.
    FocusRing {
        gap: -Theme.spacingHairline
        shown: entry.visualFocus
    }
}
