import QtQuick
import Rudozu

// The rows of the current list, in running order: one card per row with its
// drag handle (a blank when the list has one row), swipe to remove, and the
// card in the primary container colour while the row runs. From the
// keyboard, Ctrl+Up/Down (or Alt+Up/Down) on any control of a row moves the
// row, Delete removes it; the focus stays with the row that moved, or goes to
// the row that takes the removed row's place.
CustomReorderableListView {
    id: list

    required property MainController mainController
    // Removes rows and keeps them for an undo.
    required property RowRemoval removal

    // A row's time display was clicked.
    signal timeDisplayTapped(TimerRow row)
    // A row moved by key; its control with the focus may need scrolling to.
    signal movedByKey(int index)
    // A removal by the mouse or a swipe took the row whose control had the
    // keyboard's focus: the page is to take it.
    signal focusedRowRemoved()

    // Moves the row at `index` one place up (-1) or down (1).
    function moveRow(index, step) {
        const target = index + step
        if (!list.reorderable || target < 0 || target >= list.count)
            return false
        list.mainController.moveRow(index, step < 0 ? target : target + 1)
        list.movedByKey(target)
        return true
    }

    // A removal from the keyboard (the Delete key, or Space or Enter on the
    // row's delete button: `byKey`) gives the focus to the same control of
    // the row that takes the removed row's place. A removal by the mouse or
    // a swipe leaves the focus where it was: on the page as a rule, and on
    // the page too when it was in the row that went. `clickedAt`: the
    // window's point where the pointer clicked the row's delete button (see
    // RowRemoval).
    function removeRow(index, byKey, clickedAt) {
        const focused = list.Window.activeFocusItem
        const entry = list.entryAt(index)
        const hadFocus = focused !== null && focused.visualFocus !== false
            && list.holds(entry, focused)
        const control = hadFocus ? list.controlIndex(entry, focused) : 0
        if (!(clickedAt ? list.removal.removeByClick(index, clickedAt)
                        : list.removal.remove(index)))
            return false
        // Not the next row's control, which the list would otherwise give
        // the focus as its new current item.
        if (hadFocus && byKey)
            Qt.callLater(list.focusRow, index, control)
        else if (hadFocus)
            Qt.callLater(list.focusedRowRemoved)
        return true
    }

    // Which of the entry's controls holds `item`: its place in Tab order, or
    // 0 (the name) for none.
    function controlIndex(entry, item) {
        const controls = entry ? entry.timerView.controls : []
        for (let i = 0; i < controls.length; ++i) {
            if (list.holds(controls[i], item))
                return i
        }
        return 0
    }

    function holds(ancestor, item) {
        for (let i = item; i; i = i.parent) {
            if (i === ancestor)
                return true
        }
        return false
    }

    // Gives the keyboard's focus to control `control` (its place in Tab
    // order; 0, the name, when not given) of the row at `index`, the last row
    // when the list is shorter; to the name when that control is disabled.
    function focusRow(index, control) {
        const entry = list.showEntry(Math.min(index, list.count - 1))
        if (!entry)
            return
        const controls = entry.timerView.controls
        const target = controls[control ?? 0] ?? controls[0]
        if (target.enabled)
            target.forceActiveFocus(Qt.TabFocusReason)
        else
            controls[0].forceActiveFocus(Qt.TabFocusReason)
    }

    model: mainController.rows
    reorderable: ScreenRules.canReorder(mainController.rowCount)
    onReorder: (oldIndex, newIndex) => list.mainController.moveRow(oldIndex, newIndex)

    delegate: ReorderableEntry {
        id: entry

        required property TimerRow row
        required property bool isRunning
        required property bool isNext

        // The row's controls.
        readonly property TimerRowDelegate timerView: rowView

        objectName: "timerEntry"
        view: list

        Keys.onPressed: event => {
            const vertical = event.key === Qt.Key_Up || event.key === Qt.Key_Down
            const mods = event.modifiers & ~Qt.KeypadModifier
            if (vertical && (mods === Qt.ControlModifier || mods === Qt.AltModifier)) {
                event.accepted = true
                list.moveRow(entry.index, event.key === Qt.Key_Up ? -1 : 1)
            } else if (event.key === Qt.Key_Delete && mods === Qt.NoModifier) {
                event.accepted = true
                list.removeRow(entry.index, true)
            }
        }

        SwipeableTimerItem {
            id: swipe
            x: Theme.spacingLarge
            width: entry.width - 2 * Theme.spacingLarge
            isRunning: entry.isRunning
            itemCount: list.mainController.rowCount
            onRemoveRequested: list.removeRow(entry.index, false)

            // Lifted while it is dragged.
            Shadow {
                anchors.fill: card
                radius: card.radius
                elevation: entry.dragging ? 8 : 0
            }

            Rectangle {
                id: card
                objectName: "timerCard"
                width: swipe.width
                height: rowView.implicitHeight + 2 * Theme.spacingMedium
                radius: Theme.radiusMedium
                color: entry.isRunning ? Theme.primaryContainer : Theme.surface
                border.width: entry.isRunning ? 0 : 1
                border.color: Theme.outlineVariant

                DragHandle {
                    objectName: "dragHandle"
                    anchors.verticalCenter: parent.verticalCenter
                    entry: entry
                }

                TimerRowDelegate {
                    id: rowView
                    x: 48
                    y: Theme.spacingMedium
                    width: card.width - x - Theme.spacingLarge
                    row: entry.row
                    isRunning: entry.isRunning
                    isNext: entry.isNext
                    canRemove: swipe.swipeable
                    onTimeDisplayTapped: list.timeDisplayTapped(entry.row)
                    onRemoveRequested: point => list.removeRow(entry.index, !point, point)
                    onToggleRequested: list.mainController.toggleRow(entry.row)
                }
            }
        }
    }
}
