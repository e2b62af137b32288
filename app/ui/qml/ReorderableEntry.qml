import QtQuick
import Rudozu

// One entry of a CustomReorderableListView: its content with 15 px of space
// above and below, moved aside while another entry is dragged past it, or
// following the pointer while it is dragged itself. A focus scope, so that
// the view making it its current item leaves the focus on its control.
FocusScope {
    id: entry

    required property int index
    property CustomReorderableListView view
    readonly property bool dragging: view.controller.dragIndex === index
    default property alias content: holder.data

    width: view.width
    height: holder.childrenRect.height + 30
    z: dragging ? 2 : 0
    // Entries are made in any order as the list scrolls; Tab visits them in
    // the order of their rows.
    Component.onCompleted: Qt.callLater(view.orderEntries)
    onIndexChanged: Qt.callLater(view.orderEntries)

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
