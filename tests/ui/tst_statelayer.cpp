/*
 * Creates the StateLayer from small QML snippets and compares its opacity with the expected one,
 * first with its states set by hand, then with a Button as its control. Both tests go through
 * make(), which uses the one engine of the class. initTestCase() must have given that engine the
 * import path and the theme before a snippet is loaded.
 */
#include "materialtheme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

// The one rule every control's state layer follows: nothing while disabled,
// a press or the keyboard's focus stronger than a hover.
class TestStateLayer : public QObject
{
    Q_OBJECT

    MaterialTheme theme { nullptr };
    // Declared after the theme, so it is destroyed first and doesn't outlive the object it was
    // given.
    QQmlEngine engine;

    // Compiles and creates the snippet; the caller owns the result. Faulty QML gives null, with
    // the errors in the log, so callers check before use.
    std::unique_ptr<QObject> make(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        std::unique_ptr<QObject> made(component.create());
        if (!made)
            qWarning().noquote() << component.errorString();
        return made;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The application's module is linked in; its files are in the resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        MaterialTheme::provide(engine, &theme);
    }

    void followsTheOneRule_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<double>("opacity");
        QTest::newRow("at rest") << true << false << false << false << 0.0;
        QTest::newRow("hovered") << true << true << false << false << 0.08;
        QTest::newRow("pressed") << true << false << true << false << 0.12;
        // The strengths don't add up: press and hover together stay at 0.12, not 0.20.
        QTest::newRow("pressed while hovered") << true << true << true << false << 0.12;
        QTest::newRow("keyboard focus") << true << false << false << true << 0.12;
        QTest::newRow("keyboard focus, hovered") << true << true << false << true << 0.12;
        QTest::newRow("disabled, hovered") << false << true << false << false << 0.0;
        QTest::newRow("disabled, pressed and focused") << false << true << true << true << 0.0;
    }

    void followsTheOneRule()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        QFETCH(bool, focused);
        QFETCH(double, opacity);
        auto layer = make(R"(
            import QtQuick
            import Rudozu
            StateLayer {}
        )");
        QVERIFY(layer);
        // setProperty() returns false for a property the QML type doesn't declare, so a renamed
        // one fails here instead of going unnoticed.
        QVERIFY(layer->setProperty("active", enabled));
        QVERIFY(layer->setProperty("hovered", hovered));
        QVERIFY(layer->setProperty("pressed", pressed));
        QVERIFY(layer->setProperty("focused", focused));
        QCOMPARE(layer->property("opacity").toDouble(), opacity);
    }

    // Given a control, the layer reads its states from it, as they change.
    void followsItsControl()
    {
        // The layer's id is not reachable from C++, so the button passes the opacity on through a
        // property of its own.
        auto host = make(R"(
            import QtQuick
            import QtQuick.Controls
            import Rudozu
            Button {
                id: button
                readonly property real layerOpacity: layer.opacity
                StateLayer {
                    id: layer
                    control: button
                }
            }
        )");
        QVERIFY(host);
        const auto shown = [&] { return host->property("layerOpacity").toDouble(); };
        QCOMPARE(shown(), 0.0);
        // Setting `down` stands for a press without any mouse event.
        QVERIFY(host->setProperty("down", true));
        QCOMPARE(shown(), 0.12);
        // The button is still down here, so this shows that disabled outranks pressed on a live
        // control too.
        QVERIFY(host->setProperty("enabled", false));
        QCOMPARE(shown(), 0.0);
    }
};

// Quick Controls need a GUI application, so the guiless main would not do.
QTEST_MAIN(TestStateLayer)
#include "tst_statelayer.moc"
