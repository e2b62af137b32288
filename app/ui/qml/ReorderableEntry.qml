import QtQuick
import Rudozu

// One entry of a CustomReorderableListView: its content with 15 px of space
// above and below, moved aside while another entry is dragged past it, or
// following the pointer while it is dragged itself.
Item {
    id: entry

    required property int index
    property CustomReorderableListView view
    readonly property bool dragging: view.controller.dragIndex === index
    default property alias content: holder.data

    width: view.width
    height: holder.childrenRect.height + 30
    z: dragging ? 2 : 0

    transform: Translate {
        y: entry.dragging ? entry.view.dragOffset : (entry.view.controller.offsets[entry.index] ?? 0)

        Behavior on y {
            enabled: entry.view.animated && entry.view.controller.active && !entry.dragging
            NumberAnimation {
                duration: 150
                easing.type: Easing.OutCubic
            }
        }
    }

    Item {
        id: holder
        y: 15
        width: parent.width
        height: childrenRect.height
    }
}
