import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Rudozu

// A flat button that shows one icon. Its tooltip text is also its name for
// assistive technology; the tooltip shows on hover and on keyboard focus.
// Enter presses it like Space.
ToolButton {
    id: control

    property string glyph
    property string toolTipText
    property color iconColor: Theme.onSurfaceVariant
    property int iconSize: Theme.iconMedium
    // Only the keyboard moves the focus here: after a click Space still
    // belongs to whatever had it (the page, where it runs the chain).
    focusPolicy: Qt.TabFocus

    contentItem: MaterialIcon {
        text: control.glyph
        size: control.iconSize
        color: control.iconColor
        opacity: control.enabled ? 1 : Theme.disabledOpacity
    }

    // The state layer instead of the style's ripple, which the software
    // renderer draws at the window's corner.
    background: Item {
        implicitWidth: control.Material.touchTarget
        implicitHeight: control.Material.touchTarget

        StateLayer {
            control: control
            anchors.margins: Theme.spacingExtraSmall
            radius: width / 2
            color: control.iconColor
        }
    }

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    FocusRing {
        objectName: "focusRing"
        anchors.margins: Theme.spacingHairline
        radius: width / 2
        shown: control.visualFocus
    }

    ToolTip.visible: toolTipText.length > 0 && (hovered || visualFocus)
    ToolTip.text: toolTipText
    ToolTip.delay: 600
    Accessible.name: toolTipText
}
