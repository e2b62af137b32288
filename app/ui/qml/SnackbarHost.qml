import QtQuick
import Rudozu

// The main screen's snackbar with what its Undo takes back: one message at a
// time, the action offered when there is something to take back.
Snackbar {
    id: host

    // What the action takes back: a function, or null.
    property var undo: null

    // The bar went while it still offered to take something back.
    signal offerDropped()

    // One message, with Undo when `undo` is a function.
    function showMessage(text, undo) {
        host.undo = undo
        host.show(text, undo ? qsTr("Undo", "common.undo") : "")
    }

    onActionTriggered: {
        const undo = host.undo
        host.undo = null
        if (undo)
            undo()
    }
    onDismissed: {
        if (host.undo === null)
            return
        host.undo = null
        host.offerDropped()
    }
}
