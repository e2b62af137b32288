// Every control that the keyboard reaches has a name for assistive
// technology, and no tooltip that reads "undefined": on the main screen, in
// the drawer and in each dialog, in both languages.

#include "appharness.h"
#include "appstrings.h"
#include "localesettings.h"
#include "savedstate.h"
#include "timerrow.h"

#include <QAccessible>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class TestAccessibleNames : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppHarness> ui;
    // Object names of the controls looked at so far.
    QStringList visited;

    QObject *byName(const QString &name) const
    {
        const auto found = ui->root->findChildren<QObject *>(name);
        return found.isEmpty() ? nullptr : found.first();
    }

    static QString nameOf(QQuickItem *item)
    {
        QAccessibleInterface *const accessible = QAccessible::queryAccessibleInterface(item);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    }

    // What is wrong with the names of the shown controls under `root`.
    QStringList faultsUnder(QQuickItem *root, const QString &where)
    {
        QStringList faults;
        walk(root, where, faults);
        return faults;
    }

    void walk(QQuickItem *item, const QString &where, QStringList &faults)
    {
        if (!item->isVisible())
            return;
        // Reached with Tab, or a button that arrow keys or the focus of its
        // dialog reach.
        if (item->activeFocusOnTab() || item->inherits("QQuickAbstractButton")) {
            const QString control = where + u": "_s + item->objectName() + u" ("_s
                + QString::fromUtf8(item->metaObject()->className()) + u')';
            visited << item->objectName();
            const QString name = nameOf(item);
            if (name.trimmed().isEmpty() || name.contains(u"undefined"_s))
                faults << control + u" is named \""_s + name + u'"';
            const QQmlProperty tip(item, u"ToolTip.text"_s, qmlContext(item));
            const QString tipText = tip.isValid() ? tip.read().toString() : QString();
            if (tipText.contains(u"undefined"_s))
                faults << control + u" has the tooltip \""_s + tipText + u'"';
        }
        for (QQuickItem *child : item->childItems())
            walk(child, where, faults);
    }

    // Checks everything in the window; `where` names the scene.
    void checkWindow(const QString &where)
    {
        const QStringList faults = faultsUnder(ui->window->contentItem(), where);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Checks `popup`, open; then closes it with Escape.
    void checkDialog(QObject *popup, const QString &where)
    {
        QVERIFY2(popup, qPrintable(where));
        QTRY_VERIFY2(popup->property("opened").toBool(), qPrintable(where));
        auto *content = popup->property("contentItem").value<QQuickItem *>();
        QVERIFY(content && content->parentItem());
        const qsizetype before = visited.size();
        const QStringList faults = faultsUnder(content->parentItem(), where);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY2(visited.size() > before, qPrintable(where + u": no control reached"_s));
        // Some dialogs go away with their closing.
        const QPointer<QObject> open(popup);
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY2(!open || !open->property("visible").toBool(), qPrintable(where));
    }

private Q_SLOTS:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        ui.reset();
        dir.reset();
        visited.clear();
    }

    void everyControlIsNamed_data()
    {
        // The names of the start buttons (idle, running) and of the history
        // entry's delete button.
        QTest::addColumn<AppLocale>("locale");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("en") << AppLocale::en
                            << QStringList { u"Start"_s, u"Start this timer"_s, u"Stop"_s,
                                   u"Pause this timer"_s, u"Delete \"Rudozu\""_s };
        QTest::newRow("ja") << AppLocale::ja
                            << QStringList { u"開始"_s, u"このタイマーを開始"_s, u"停止"_s,
                                   u"このタイマーを一時停止"_s, u"「Rudozu」を削除"_s };
    }
    void everyControlIsNamed()
    {
        QFETCH(AppLocale, locale);
        QFETCH(QStringList, names);
        const QString preferences = dir->filePath(u"preferences.ini"_s);
        QVERIFY(PreferencesStore(preferences).setBool(SavedState::tutorialShownKey, true));
        ui = std::make_unique<AppHarness>(preferences);
        // Narrow: the menu button shows and the drawer is a popup.
        QVERIFY(ui->show(420, 800));
        ui->useLocale(locale);
        ui->state->createNewList(); // one entry in the history
        ui->state->appendRow();
        ui->settle();

        checkWindow(u"main screen"_s);
        if (QTest::currentTestFailed())
            return;
        for (const auto &name :
            { u"menuButton"_s, u"titleButton"_s, u"resetAllButton"_s, u"addTimerButton"_s,
                u"rowStartButton"_s, u"resetButton"_s, u"deleteButton"_s, u"pauseBox"_s, u"fab"_s })
            QVERIFY2(visited.contains(name), qPrintable(name));
        // The start buttons say what a press does.
        QCOMPARE(nameOf(ui->visibleItem(u"fab"_s)), names.at(0));
        QCOMPARE(nameOf(ui->visibleItem(u"rowStartButton"_s)), names.at(1));
        ui->state->toggleChain();
        ui->settle();
        checkWindow(u"running"_s);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(nameOf(ui->visibleItem(u"fab"_s)), names.at(2));
        QCOMPARE(nameOf(ui->visibleItem(u"rowStartButton"_s)), names.at(3));
        ui->state->toggleChain();

        QMetaObject::invokeMethod(ui->drawer(), "open");
        QTRY_VERIFY(ui->drawerOpen());
        checkWindow(u"drawer"_s);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *remove = ui->visibleItem(u"historyRemoveButton"_s);
        QVERIFY(remove);
        QCOMPARE(nameOf(remove), names.at(4));
        QMetaObject::invokeMethod(ui->drawer(), "close");
        QTRY_VERIFY(!ui->drawerOpen());

        // Each dialog as it is opened, and then closed with Escape.
        for (const auto &[where, open] : ui->everyDialog()) {
            checkDialog(open(), where);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
