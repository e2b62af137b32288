pragma Singleton
import QtQml

// Code points of the Material Icons font. Glyphs are named by code point,
// not by ligature: controls that upper-case their text would turn a
// ligature name into letters.
QtObject {
    readonly property string menu: "\ue5d2"
    readonly property string restartAlt: "\uf053"
    readonly property string addAlarm: "\ue193"
    readonly property string pause: "\ue034"
    readonly property string playArrow: "\ue037"
    readonly property string dragHandle: "\ue25d"
    readonly property string deleteIcon: "\ue872"
    readonly property string insertDriveFile: "\ue24d"
    readonly property string textFields: "\ue262"
    readonly property string description: "\ue873"
    readonly property string close: "\ue5cd"
    readonly property string noteAdd: "\ue89c"
    // Import and export: file_open, and save_alt standing in for file_save,
    // which this font does not have.
    readonly property string fileOpen: "\ueaf3"
    readonly property string saveAlt: "\ue171"
    // Saves are failing.
    readonly property string syncProblem: "\ue629"
    // What an action in a dialog told: done, or failed.
    readonly property string check: "\ue5ca"
    readonly property string errorOutline: "\ue001"
    readonly property string settings: "\ue8b8"
    readonly property string helpOutline: "\ue8fd"
    readonly property string openInNew: "\ue89e"
    readonly property string volumeOff: "\ue04f"
}
