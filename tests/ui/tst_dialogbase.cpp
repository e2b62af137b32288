/*
 * Opens RoundedDialog items in a real, active window and judges them by their properties, their
 * signals and the keys they answer. Each test makes its own Harness, so no dialog state carries
 * over from one data row to the next. The order is the same throughout: show() builds the view,
 * properties and signal spies are set while the dialogs are still closed, open() waits for a
 * dialog, and only then is a key sent.
 */
#include "materialtheme.h"
#include "windowharness.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

// The base every dialog stands on: its width within the window, Enter that
// accepts only where asked and allowed, Escape that rejects, and with two
// dialogs open only the upper one answering.
class TestDialogBase : public QObject
{
    Q_OBJECT

    // Two dialogs in one view: `lower`, and `upper` made to open over it.
    class Harness : public WindowHarness
    {
    public:
        // A member and not a local of show(), because the engine is given its address and the view
        // goes on using it.
        MaterialTheme theme { nullptr };

        // Returns true only once the window is active. It has to succeed before dialog() or open()
        // is used, since both need the root made here.
        bool show(int width)
        {
            // Done before the component is created, so that the theme is in place when the
            // dialogs' bindings first run.
            MaterialTheme::provide(engine, &theme);
            QQmlComponent component(&engine);
            component.setData(R"(
                import QtQuick
                import Rudozu
                Item {
                    property alias lower: lower
                    property alias upper: upper
                    RoundedDialog {
                        id: lower
                        title: "Lower"
                        preferredWidth: 420
                        enterAccepts: true
                        focus: true
                    }
                    RoundedDialog {
                        id: upper
                        title: "Upper"
                        preferredWidth: 320
                        enterAccepts: true
                        focus: true
                    }
                }
            )",
                QUrl());
            // Null both when creation fails and when the root is not an item. The error is printed
            // here, as the caller's QVERIFY would report no more than a false result.
            root = qobject_cast<QQuickItem *>(component.create());
            if (!root) {
                qWarning().noquote() << component.errorString();
                return false;
            }
            window = std::make_unique<QQuickWindow>();
            root->setParentItem(window->contentItem());
            window->resize(width, 600);
            // A window does not resize items put under its content item, so the root gets the same
            // size by hand.
            root->setSize(QSizeF(width, 600));
            window->show();
            if (!QTest::qWaitForWindowExposed(window.get()))
                return false;
            // Being exposed is not enough for the key tests: an item has active focus only while
            // its window is active.
            window->requestActivate();
            return QTest::qWaitForWindowActive(window.get());
        }

        QObject *dialog(const char *name) const { return root->property(name).value<QObject *>(); }
        // The property turns true when the enter transition has ended, so a key sent after this
        // meets a fully open dialog. A dialog that does not open in time gives false.
        bool open(QObject *dialog)
        {
            QMetaObject::invokeMethod(dialog, "open");
            return QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); });
        }
        // Stays true through the exit transition, when "opened" is already false.
        static bool shown(QObject *dialog) { return dialog->property("visible").toBool(); }
    };

private Q_SLOTS:
    // The style has to be chosen before the first Qt Quick Controls type is loaded; a later call
    // would have no effect.
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }

    void widthKeepsClearOfTheWindowsEdges_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<double>("width");
        QTest::newRow("wide window: the preferred width") << 1000 << 420.0;
        // The preferred 420 does not fit into 300. The expected 252 leaves 48, which is 24 on each
        // side.
        QTest::newRow("narrow window: a margin each side") << 300 << 252.0;
    }

    void widthKeepsClearOfTheWindowsEdges()
    {
        QFETCH(int, windowWidth);
        QFETCH(double, width);
        Harness ui;
        QVERIFY(ui.show(windowWidth));
        QObject *lower = ui.dialog("lower");
        QVERIFY(ui.open(lower));
        QCOMPARE(lower->property("width").toDouble(), width);
    }

    void keysAnswerTheDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("enterAccepts");
        QTest::addColumn<bool>("acceptable");
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("rejected");
        QTest::newRow("Enter accepts") << int(Qt::Key_Return) << true << true << 1 << 0;
        // Qt reports the keypad's Enter as a key of its own, so it needs its own row.
        QTest::newRow("keypad Enter accepts") << int(Qt::Key_Enter) << true << true << 1 << 0;
        QTest::newRow("Enter while not acceptable")
            << int(Qt::Key_Return) << true << false << 0 << 0;
        QTest::newRow("Enter where not asked") << int(Qt::Key_Return) << false << true << 0 << 0;
        QTest::newRow("Escape rejects") << int(Qt::Key_Escape) << true << true << 0 << 1;
        // Being unacceptable holds back Enter only; the dialog can still be dismissed.
        QTest::newRow("Escape while not acceptable")
            << int(Qt::Key_Escape) << true << false << 0 << 1;
    }

    void keysAnswerTheDialog()
    {
        QFETCH(int, key);
        QFETCH(bool, enterAccepts);
        QFETCH(bool, acceptable);
        QFETCH(int, accepted);
        QFETCH(int, rejected);
        Harness ui;
        QVERIFY(ui.show(800));
        QObject *lower = ui.dialog("lower");
        // setProperty() returns false for a property the dialog does not declare, so a renamed one
        // fails here instead of leaving the row untested.
        QVERIFY(lower->setProperty("enterAccepts", enterAccepts));
        QVERIFY(lower->setProperty("acceptable", acceptable));
        // The dialogs are known here only as QObject, so their signals are named by string.
        QSignalSpy accepts(lower, SIGNAL(accepted()));
        QSignalSpy rejects(lower, SIGNAL(rejected()));
        QVERIFY(ui.open(lower));

        QTest::keyClick(ui.window.get(), Qt::Key(key));
        ui.settle();
        QCOMPARE(accepts.count(), accepted);
        QCOMPARE(rejects.count(), rejected);
        // Either answer closes the dialog and no answer leaves it open. Enter while not acceptable
        // gives 0 + 0, so it must still be open; Escape gives 0 + 1, so it must not be.
        QCOMPARE(ui.shown(lower) && lower->property("opened").toBool(), accepted + rejected == 0);
    }

    // Enter over two open dialogs answers the upper one alone.
    void enterAnswersTheUpperDialogOnly()
    {
        Harness ui;
        QVERIFY(ui.show(800));
        QObject *lower = ui.dialog("lower");
        QObject *upper = ui.dialog("upper");
        QSignalSpy lowerAccepts(lower, SIGNAL(accepted()));
        QSignalSpy upperAccepts(upper, SIGNAL(accepted()));
        QVERIFY(ui.open(lower));
        // Opened second, so that it lies over the lower one and takes the keys.
        QVERIFY(ui.open(upper));

        QTest::keyClick(ui.window.get(), Qt::Key_Return);
        ui.settle();
        QCOMPARE(upperAccepts.count(), 1);
        QCOMPARE(lowerAccepts.count(), 0);
        // The lower dialog also has enterAccepts set, so a key passed on to it would have closed
        // it.
        QVERIFY(lower->property("opened").toBool());
    }
};

QTEST_MAIN(TestDialogBase)
#include "tst_dialogbase.moc"
