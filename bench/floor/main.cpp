// The floor the benchmark compares the program with: a bare Qt Quick
// Controls window in the Material style, 1280 x 720, whose one text a 1 s
// Timer updates (or, with --idle, nothing at all). It reports its frames on
// stderr the way the program does with rudozu.engine.debug and
// rudozu.engine.frames.debug on.
//
// With --shell the window also holds what any list screen in this style
// starts with: a flat tool bar (no elevation, as the program's: with the
// software renderer the style's elevation holds another 2.9 MiB) of four
// tool buttons and a title in a row layout, and an empty list view. It
// tells how much of the program's memory that much costs before any row or
// any code of the program's own.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(u"Material"_s);
    const bool idle = app.arguments().contains(u"--idle"_s);
    const bool shell = app.arguments().contains(u"--shell"_s);

    const QByteArray qml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
%2
ApplicationWindow {
    width: 1280
    height: 720
    visible: true
    title: "floor"
    property int count: 0
    Label {
        anchors.centerIn: parent
        font.pixelSize: 45
        text: count
    }
    Timer {
        interval: 1000
        repeat: true
        running: %1
        onTriggered: ++count
    }
%3
}
)";
    const QString shellImport = u"import QtQuick.Layouts"_s;
    const QString shellItems = uR"(
    header: ToolBar {
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            ToolButton { text: "\u2630" }
            Label { text: "floor"; Layout.fillWidth: true }
            ToolButton { text: "+" }
            ToolButton { text: "\u25b6" }
            ToolButton { text: "\u21bb" }
        }
    }
    ListView { anchors.fill: parent; model: 0 }
)"_s;
    QQmlApplicationEngine engine;
    engine.loadData(QString::fromUtf8(qml)
                        .arg(idle ? u"false"_s : u"true"_s, shell ? shellImport : QString(),
                            shell ? shellItems : QString())
                        .toUtf8());
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    bool first = true;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        std::fprintf(stderr, "%s after %lld ms\n", first ? "first frame" : "frame",
            static_cast<long long>(clock.elapsed()));
        first = false;
    });
    return QGuiApplication::exec();
}
