import QtQuick
import Rudozu

// The handle by which an entry is dragged: pressing on it and moving starts
// the drag at once, without a long press. Without reordering the handle is a
// blank of the same width.
Item {
    id: handle

    required property ReorderableEntry entry
    readonly property bool shown: entry.view.reorderable

    implicitWidth: 48
    implicitHeight: 48

    MaterialIcon {
        anchors.centerIn: parent
        visible: handle.shown
        text: Icons.dragHandle
        color: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Theme.handleOpacity)
    }

    HoverHandler {
        enabled: handle.shown
        cursorShape: dragger.active ? Qt.ClosedHandCursor : Qt.OpenHandCursor
    }

    DragHandler {
        id: dragger
        enabled: handle.shown
        target: null
        xAxis.enabled: false
        // The page would take the pointer away after a few pixels otherwise.
        dragThreshold: 2
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: {
            if (active)
                handle.entry.view.beginDrag(handle.entry.index)
            else
                handle.entry.view.endDrag()
        }
        onActiveTranslationChanged: {
            if (active)
                handle.entry.view.dragTo(activeTranslation.y, centroid.scenePosition)
        }
    }
}
