import QtQuick
import QtQuick.Controls
import Rudozu

// A flat button that shows one icon. Its tooltip text is also its name for
// assistive technology.
ToolButton {
    id: control

    property string glyph
    property string toolTipText
    property color iconColor: Theme.onSurfaceVariant
    property int iconSize: 24

    contentItem: MaterialIcon {
        text: control.glyph
        size: control.iconSize
        color: control.iconColor
        opacity: control.enabled ? 1 : 0.38
    }

    ToolTip.visible: toolTipText.length > 0 && hovered
    ToolTip.text: toolTipText
    ToolTip.delay: 600
    Accessible.name: toolTipText
}
