import QtQuick
import QtQuick.Controls.Material.impl
import Rudozu

// The rows of the current list, in running order: one card per row with its
// drag handle (a blank when the list has one row), swipe to remove, and the
// card in the primary container colour while the row runs.
CustomReorderableListView {
    id: list

    required property MainWidgetState mainState

    // A row's time display was clicked.
    signal timeDisplayTapped(CountdownTimerWidgetState row)

    model: mainState.rows
    reorderable: ScreenRules.canReorder(mainState.rowCount)
    onReorder: (oldIndex, newIndex) => list.mainState.onReorder(oldIndex, newIndex)

    delegate: ReorderableEntry {
        id: entry

        required property CountdownTimerWidgetState row
        required property bool isRunning
        required property bool isNext

        objectName: "timerEntry"
        view: list

        SwipeableTimerItem {
            id: swipe
            x: 16
            width: entry.width - 32
            isRunning: entry.isRunning
            itemCount: list.mainState.rowCount
            onRemoveRequested: list.mainState.onRemove(entry.index)

            Rectangle {
                id: card
                objectName: "timerCard"
                width: swipe.width
                height: rowView.implicitHeight + 24
                radius: 12
                color: entry.isRunning ? Theme.primaryContainer : Theme.surface
                border.width: entry.isRunning ? 0 : 1
                border.color: Theme.outlineVariant
                // Lifted while it is dragged.
                layer.enabled: entry.dragging
                layer.effect: ElevationEffect {
                    elevation: 8
                }

                DragHandle {
                    objectName: "dragHandle"
                    anchors.verticalCenter: parent.verticalCenter
                    entry: entry
                }

                CountdownTimerWidget {
                    id: rowView
                    x: 48
                    y: 12
                    width: card.width - x - 16
                    row: entry.row
                    isNext: entry.isNext
                    onTimeDisplayTapped: list.timeDisplayTapped(entry.row)
                }
            }
        }
    }
}
