import QtQuick

// One glyph of the Material Icons font.
Text {
    property int size: 24

    font.family: "Material Icons"
    font.pixelSize: size
    font.capitalization: Font.MixedCase
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
