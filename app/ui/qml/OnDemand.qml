import QtQuick

// A dialog or overlay made from its file the first time it is needed, then
// kept. Until then neither it nor the types it uses are loaded, so that the
// start makes only what the first screen shows. It is made inside this
// item: place the item where the object belongs (a dialog centres itself
// in the window's overlay anyway).
Item {
    id: holder

    // The object's QML file, beside this one.
    required property url source
    // What the object is made with; a Qt.binding() keeps following its source.
    property var initialProperties: ({})
    // The object once made, null before.
    readonly property QtObject object: made.object

    // The object has just been made: connect its signals here.
    signal created(QtObject object)

    // The object, made now if it was not yet; null (and a warning) if its
    // file does not load.
    function get() {
        if (made.object)
            return made.object
        const component = Qt.createComponent(holder.source)
        const object = component.status === Component.Ready
            ? component.createObject(holder, holder.initialProperties) : null
        if (!object) {
            console.warn("cannot make", holder.source, component.errorString())
            return null
        }
        made.object = object
        holder.created(object)
        return object
    }

    QtObject {
        id: made
        property QtObject object: null
    }
}
