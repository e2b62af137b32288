import QtQuick
import Rudozu

// A vertical list that never scrolls by itself and takes the full height of
// its entries, so that the page around it does the scrolling. Entries
// (ReorderableEntry) can be dragged by their handles (DragHandle) to another
// place; the others move aside while the drag goes on, and the page scrolls
// when the pointer comes near its upper or lower edge. A drop at another place
// emits reorder(oldIndex, newIndex), newIndex counted while the entry still
// stands in its old place.
Column {
    id: view

    property alias model: repeater.model
    property alias delegate: repeater.delegate
    property alias count: repeater.count
    // Whether handles may start a drag.
    property bool reorderable: true
    // The page that scrolls the list, for scrolling while dragging.
    property Flickable flickable
    property bool animated: ScreenRules.animations
    readonly property ReorderController controller: controller
    // How far the dragged entry stands below its own place.
    readonly property real dragOffset: dragState.offset

    signal reorder(int oldIndex, int newIndex)

    function itemAt(index) {
        return repeater.itemAt(index)
    }

    function beginDrag(index) {
        if (!view.reorderable)
            return
        const heights = []
        for (let i = 0; i < repeater.count; ++i)
            heights.push(repeater.itemAt(i).height)
        dragState.translation = 0
        dragState.edge = 0
        dragState.startContentY = view.flickable ? view.flickable.contentY : 0
        controller.begin(index, heights)
    }

    function dragTo(translation, scenePosition) {
        if (!controller.active)
            return
        dragState.translation = translation
        if (view.flickable) {
            const y = view.flickable.mapFromItem(null, scenePosition).y
            const zone = 48
            dragState.edge = y < zone ? -1 : (y > view.flickable.height - zone ? 1 : 0)
        }
        controller.moveTo(dragState.offset)
    }

    function endDrag() {
        dragState.edge = 0
        controller.end()
        dragState.translation = 0
        dragState.startContentY = view.flickable ? view.flickable.contentY : 0
    }

    QtObject {
        id: dragState

        property real translation: 0
        property real startContentY: 0
        // -1 near the top of the page, 1 near the bottom, 0 elsewhere.
        property int edge: 0
        readonly property real offset: translation
            + (view.flickable ? view.flickable.contentY - startContentY : 0)
    }

    ReorderController {
        id: controller
        onMoveRequested: (oldIndex, newIndex) => view.reorder(oldIndex, newIndex)
    }

    // Scrolls the page while the dragged entry is held near one of its edges;
    // runs only then.
    Timer {
        interval: 16
        repeat: true
        running: controller.active && dragState.edge !== 0 && view.flickable !== null
        onTriggered: {
            const page = view.flickable
            const last = Math.max(0, page.contentHeight - page.height)
            page.contentY = Math.max(0, Math.min(last, page.contentY + dragState.edge * 8))
            controller.moveTo(dragState.offset)
        }
    }

    Repeater {
        id: repeater
    }
}
