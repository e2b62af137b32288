import QtQuick
import Rudozu

// A vertical list that scrolls by itself and makes entries only for the rows
// on screen and a little around them: an entry holds nothing of its own, so
// entries come and go as the list scrolls. Entries (ReorderableEntry) can be
// dragged by their handles (DragHandle) to another place; the others move
// aside while the drag goes on, and the list scrolls when the pointer comes
// near its upper or lower edge. A drop at another place emits
// reorder(oldIndex, newIndex), newIndex counted while the entry still stands
// in its old place.
//
// The row holding the keyboard's focus is the view's current item, which
// the view keeps while it is out of sight, so that the focus stays on it
// when it scrolls away.
ListView {
    id: view

    // Whether handles may start a drag.
    property bool reorderable: true
    property bool animated: ScreenRules.animations
    readonly property ReorderController controller: controller
    // How far the dragged entry stands below its own place.
    readonly property real dragOffset: dragState.offset
    // The first and last scroll positions.
    readonly property real firstY: view.originY
    readonly property real lastY: view.originY + Math.max(0, view.contentHeight - view.height)

    signal reorder(int oldIndex, int newIndex)

    // The entry of the row at `index` when it is there, or null.
    function entryAt(index) {
        view.forceLayout()
        return view.itemAtIndex(index)
    }

    // The entry of the row at `index`, made when it is out of sight; the
    // list scrolls as little as it takes.
    function showEntry(index) {
        // The view takes in the model's changes when it lays out next; until
        // then it shows removed rows' entries.
        view.forceLayout()
        if (index < 0 || index >= view.count)
            return null
        let entry = view.itemAtIndex(index)
        if (!entry) {
            view.positionViewAtIndex(index, ListView.Contain)
            entry = view.itemAtIndex(index)
        }
        return entry
    }

    function clampY(y) {
        return Math.max(view.firstY, Math.min(view.lastY, y))
    }

    function beginDrag(index) {
        if (!view.reorderable)
            return
        const dragged = view.itemAtIndex(index)
        const fallback = dragged ? dragged.height : 0
        // Rows out of sight have no entry; they stand as tall as the
        // dragged one, as the view reckons too.
        const heights = new Array(view.count)
        for (let i = 0; i < view.count; ++i) {
            const entry = view.itemAtIndex(i)
            heights[i] = entry ? entry.height : fallback
        }
        dragState.translation = 0
        dragState.startContentY = view.contentY
        controller.begin(index, heights)
    }

    function dragTo(translation, scenePosition) {
        if (!controller.active)
            return
        dragState.translation = translation
        controller.pointerAt(view.mapFromItem(null, scenePosition).y, view.height)
        controller.moveTo(dragState.offset)
    }

    function endDrag() {
        controller.end()
        dragState.translation = 0
        dragState.startContentY = view.contentY
    }

    // Puts the entries in the order of their rows among the view's items,
    // which is the order in which Tab visits their controls.
    function orderEntries() {
        ItemOrder.sortByIndex(view.contentItem)
    }

    clip: true
    // No cache beyond the margins below: those entries would only be made
    // ahead of a scroll, and each costs about half a MiB.
    cacheBuffer: 0
    // Entries this far beyond the edges are made at once, not later with
    // the cache, so that Tab always finds the row after or before the one
    // in view. While an entry is dragged and the list scrolls, the margin
    // reaches back to the entry's own place: the view keeps it, and draws it
    // where it follows the pointer.
    displayMarginBeginning: 240 + (controller.active ? Math.max(0, dragState.scrolled) : 0)
    displayMarginEnd: 240 + (controller.active ? Math.max(0, -dragState.scrolled) : 0)
    boundsBehavior: Flickable.StopAtBounds
    // Keys are for the controls of the rows; the view only scrolls.
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false
    // Follows the focus (below); the view itself keeps it on its row when
    // rows come, go or move.
    currentIndex: -1

    QtObject {
        id: dragState

        property real translation: 0
        property real startContentY: 0
        readonly property real scrolled: view.contentY - startContentY
        readonly property real offset: translation + scrolled
    }

    ReorderController {
        id: controller
        onMoveRequested: (oldIndex, newIndex) => view.reorder(oldIndex, newIndex)
    }

    // Follows the keyboard's focus into and out of the rows; after the
    // change that moved the focus, as the view may be laying out its rows.
    function followFocus() {
        let entry = null
        for (let i = view.Window.activeFocusItem; i; i = i.parent) {
            if (i.parent === view.contentItem) {
                if (i.view === view)
                    entry = i
                break
            }
        }
        const index = entry ? entry.index : -1
        if (view.currentIndex !== index)
            view.currentIndex = index
    }

    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() {
            Qt.callLater(view.followFocus)
        }
    }

    // Scrolls the list while the dragged entry is held near one of its edges,
    // by the controller's step; runs only then.
    Timer {
        interval: 16
        repeat: true
        running: controller.active && controller.scrollStep !== 0
        onTriggered: {
            view.contentY = view.clampY(view.contentY + controller.scrollStep)
            controller.moveTo(dragState.offset)
        }
    }
}
