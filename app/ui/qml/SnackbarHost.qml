import QtQuick
import Rudozu

// The main screen's snackbar with what its Undo takes back: one message at a
// time, the action offered when there is something to take back.
Snackbar {
    id: host

    // What the action takes back: a function, or null.
    property var undo: null
    // What the offer is about, for withdraw().
    property string offer

    // One message, with Undo when `undo` is a function; with `stays` it has
    // no timeout. `offer` names what Undo takes back.
    function showMessage(text, undo, stays, offer) {
        host.undo = undo
        host.offer = undo ? (offer ?? "") : ""
        host.show(text, undo ? qsTr("Undo", "common.undo") : "", stays === true)
    }

    // Hides the bar while it still offers to undo `offer`.
    function withdraw(offer) {
        if (host.undo !== null && host.offer === offer)
            host.hide()
    }

    onActionTriggered: {
        const undo = host.undo
        host.undo = null
        if (undo)
            undo()
    }
    onDismissed: {
        host.undo = null
        host.offer = ""
    }
}
