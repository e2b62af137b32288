#include "appharness.h"
#include "contrast.h"
#include "materialtheme.h"
#include "savedstate.h"
#include "timerrow.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The drawer, the settings dialog and the tutorial on the whole root view,
// driven with real mouse and key events.
class TestAppDrawer : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppHarness> ui;

    QString preferencesFile() const { return dir->filePath(u"preferences.ini"_s); }

    // A root view at `width` whose first-run tutorial has been seen, so that
    // it stays out of the way.
    bool show(int width, int height = 700, bool tutorialSeen = true)
    {
        if (tutorialSeen) {
            PreferencesStore store(preferencesFile());
            if (!store.setBool(SavedState::tutorialShownKey, true))
                return false;
        }
        ui = std::make_unique<AppHarness>(preferencesFile());
        return ui->show(width, height);
    }

    QQuickItem *item(const QString &name) const { return ui->visibleItem(name); }
    QObject *popup(const char *name) const { return ui->rootObject(name); }
    // Dialogs are made when first needed: one not yet made is not open.
    bool isOpen(QObject *popup) const { return popup && popup->property("opened").toBool(); }
    // Shown, with the keyboard's focus inside.
    bool hasFocus(QObject *popup) const
    {
        return popup && popup->property("visible").toBool()
            && popup->property("activeFocus").toBool();
    }
    // Closed and gone from the screen: a closing dialog still takes the
    // clicks and keys until its exit transition ends.
    bool isGone(QObject *popup) const { return !popup || !popup->property("visible").toBool(); }
    // What a popup and the window's focus look like, for a failure's message.
    QByteArray describe(QObject *popup) const
    {
        if (!popup)
            return "not made";
        const QWindow *focus = QGuiApplication::focusWindow();
        const QQuickItem *item = ui->window->activeFocusItem();
        return QStringLiteral("opened=%1 visible=%2 title=%3 focusWindow=%4 activeFocusItem=%5")
            .arg(popup->property("opened").toBool())
            .arg(popup->property("visible").toBool())
            .arg(popup->property("title").toString())
            .arg(focus == ui->window.get() ? u"test window"_s
                    : focus                ? u"another"_s
                                           : u"none"_s)
            .arg(item
                    ? item->objectName() + u' ' + QString::fromUtf8(item->metaObject()->className())
                    : u"none"_s)
            .toUtf8();
    }
    QObject *confirmDialog() const
    {
        for (QObject *o : ui->root->findChildren<QObject *>(u"confirmDialog"_s))
            return o;
        return nullptr;
    }
    QObject *tutorial() const { return popup("tutorial"); }
    int tutorialStep() const { return tutorial()->property("step").toInt(); }
    bool tutorialRunning() const { return tutorial() && tutorial()->property("running").toBool(); }
    QStringList tutorialTargets() const
    {
        QStringList ids;
        for (const QVariant &t : tutorial()->property("targets").toList())
            ids.append(t.toMap().value(u"id"_s).toString());
        return ids;
    }
    QRectF holeRect() const
    {
        auto *hole = qobject_cast<QQuickItem *>(item(u"tutorialHole"_s));
        if (!hole)
            hole = tutorial()->property("hole").value<QQuickItem *>();
        return hole->mapRectToScene(QRectF(0, 0, hole->width(), hole->height()));
    }
    static QRectF sceneRect(const QQuickItem *i)
    {
        return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    }
    bool tutorialRecorded() const
    {
        return PreferencesStore(preferencesFile()).getBool(SavedState::tutorialShownKey) == true;
    }

    // Opens the drawer of the narrow layout with its menu button.
    void openDrawer()
    {
        ui->click(item(u"menuButton"_s));
        QTRY_VERIFY(ui->drawerOpen());
        QTRY_VERIFY(!ui->drawer()->property("opening").toBool()
            || ui->drawer()->property("position").toReal() == 1);
    }

private Q_SLOTS:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        ui.reset();
        dir.reset();
    }

    void emptyHistoryShowsHeaderDividerAndFiveCommands_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 900;
        QTest::newRow("narrow") << 420;
    }
    void emptyHistoryShowsHeaderDividerAndFiveCommands()
    {
        QFETCH(int, width);
        QVERIFY(show(width));
        if (width < 720)
            openDrawer();
        QVERIFY(ui->visibleItems(u"historyEntry"_s).isEmpty());
        const QStringList order { u"drawerHeader"_s, u"drawerDivider"_s, u"newListCommand"_s,
            u"importCommand"_s, u"exportCommand"_s, u"settingsCommand"_s, u"tutorialCommand"_s };
        qreal lastBottom = -1;
        for (const QString &name : order) {
            QQuickItem *const i = item(name);
            QVERIFY2(i, qPrintable(name));
            const QRectF r = sceneRect(i);
            QVERIFY2(r.top() >= lastBottom - 0.5, qPrintable(name));
            lastBottom = r.bottom();
        }
        QCOMPARE(item(u"drawerListName"_s)->property("text").toString(), u"Rudozu"_s);
        // Every entry has a name for assistive technology.
        for (const QString &name : order.mid(2)) {
            QAccessibleInterface *const entry = QAccessible::queryAccessibleInterface(item(name));
            QVERIFY(entry);
            QVERIFY2(!entry->text(QAccessible::Name).isEmpty(), qPrintable(name));
        }
    }

    void historyEntriesRestoreAndRemoveAfterAsking()
    {
        QVERIFY(show(420));
        ui->state->createNewList(); // "Rudozu" goes into the history
        ui->state->createNewList(); // then "Rudozu 1"
        ui->settle();
        QCOMPARE(ui->state->historyNames(), (QStringList { u"Rudozu 1"_s, u"Rudozu"_s }));
        openDrawer();
        QCOMPARE(ui->visibleItems(u"historyEntry"_s).size(), 2);

        // The close button asks; Cancel keeps the entry and the drawer open,
        // and nothing is restored. The keys go to the dialog as soon as it
        // is shown with the focus.
        ui->click(ui->visibleItems(u"historyRemoveButton"_s).at(1));
        QTRY_VERIFY(hasFocus(confirmDialog()));
        QCOMPARE(confirmDialog()->property("title").toString(), u"Delete \"Rudozu\"?"_s);
        const QByteArray before = describe(confirmDialog());
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY2(isGone(confirmDialog()),
            QByteArray(before + " -> " + describe(confirmDialog())).constData());
        QVERIFY(ui->drawerOpen());
        QCOMPARE(ui->state->listName(), u"Rudozu 2"_s);
        QCOMPARE(ui->state->historyNames().size(), 2);

        // OK removes it; the drawer stays open and shows one entry less.
        ui->click(ui->visibleItems(u"historyRemoveButton"_s).at(1));
        // Enter counts once the dialog is open, so that a key held from
        // before cannot answer it.
        QTRY_VERIFY(isOpen(confirmDialog()) && hasFocus(confirmDialog()));
        ui->key(Qt::Key_Return);
        QTRY_COMPARE(ui->state->historyNames(), QStringList { u"Rudozu 1"_s });
        QVERIFY(ui->drawerOpen());
        QCOMPARE(ui->state->listName(), u"Rudozu 2"_s);
        QTRY_COMPARE(ui->visibleItems(u"historyEntry"_s).size(), 1);
        QTRY_VERIFY(isGone(confirmDialog()));

        // Tapping the entry restores it and closes the narrow drawer.
        ui->click(ui->visibleItems(u"historyEntry"_s).at(0));
        QCOMPARE(ui->state->listName(), u"Rudozu 1"_s);
        QCOMPARE(ui->state->historyNames(), QStringList { u"Rudozu 2"_s });
        QTRY_VERIFY(!ui->drawerOpen());
    }

    // The root view tells the rest of the program (paste and drop) whether a
    // modal popup takes the window's input: each kind of popup, until it is
    // dismissed with Escape.
    void rootTellsWhenAModalPopupShows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("popup");
        QTest::newRow("narrow drawer") << 420 << u"drawer"_s;
        QTest::newRow("settings") << 900 << u"settings"_s;
        QTest::newRow("list name") << 900 << u"list name"_s;
        QTest::newRow("question") << 900 << u"question"_s;
    }
    void rootTellsWhenAModalPopupShows()
    {
        QFETCH(int, width);
        QFETCH(QString, popup);
        QVERIFY(show(width));
        const auto modalOpen = [this] { return ui->root->property("modalOpen").toBool(); };
        QVERIFY(!modalOpen());
        if (popup == u"drawer")
            openDrawer();
        else if (popup == u"settings")
            QMetaObject::invokeMethod(ui->root, "openSettings");
        else if (popup == u"list name")
            ui->click(item(u"titleButton"_s));
        else
            ui->state->handleImport();
        QTRY_VERIFY(modalOpen());
        ui->settle();
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!modalOpen());
    }

    // A fifth list pushes the oldest out of the history: the snackbar names
    // it, and its Undo brings it back (the list that then stands oldest
    // leaves instead, told the same way). Row removals stay Ctrl+Z's.
    void listLeavingTheHistoryIsToldAndCanComeBack()
    {
        QVERIFY(show(900));
        ui->state->renameList(u"Morning"_s);
        for (int i = 0; i < 4; ++i)
            ui->state->createNewList();
        ui->settle();
        QCOMPARE(ui->state->historyNames().size(), 4);
        QVERIFY(!item(u"snackbar"_s));

        ui->state->createNewList();
        QTRY_VERIFY(item(u"snackbar"_s));
        QCOMPARE(item(u"snackbarText"_s)->property("text").toString(),
            u"\u201cMorning\u201d left the history"_s);
        QCOMPARE(ui->state->historyNames(),
            (QStringList { u"Rudozu 3"_s, u"Rudozu 2"_s, u"Rudozu 1"_s, u"Rudozu"_s }));
        QQuickItem *undo = item(u"snackbarAction"_s);
        QVERIFY(undo);
        QCOMPARE(undo->property("text").toString(), u"Undo"_s);
        ui->click(undo);
        QCOMPARE(ui->state->historyNames(),
            (QStringList { u"Rudozu 3"_s, u"Rudozu 2"_s, u"Rudozu 1"_s, u"Morning"_s }));
        QTRY_COMPARE(item(u"snackbarText"_s)->property("text").toString(),
            u"\u201cRudozu\u201d left the history"_s);
        QCOMPARE(ui->state->listName(), u"Rudozu 4"_s);

        // Ctrl+Z is for rows only.
        ui->key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui->state->historyNames().last(), u"Morning"_s);
        // The wide layout shows the drawer beside the list.
        QTRY_COMPARE(ui->visibleItems(u"historyEntry"_s).size(), 4);
    }

    void namesOfAnyContentStayOnOneLine()
    {
        QVERIFY(show(900));
        const QString longName = QString(500, u'W');
        ui->state->renameList(longName);
        ui->state->createNewList();
        ui->state->renameList(u"<b>bold</b>\nsecond \u05e9\u05dc\u05d5\u05dd \U0001F525"_s);
        ui->state->createNewList();
        ui->settle();
        const auto entries = ui->visibleItems(u"historyEntry"_s);
        QCOMPARE(entries.size(), 2);
        for (QQuickItem *entry : entries) {
            QVERIFY(entry->height() <= 48.5);
            QVERIFY(sceneRect(entry).right() <= 281);
        }
        // Markup is shown as written.
        QVERIFY(entries.at(0)->property("text").toString().startsWith(u"<b>bold</b>"_s));
    }

    void commandsCloseANarrowDrawerFirst_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("narrow, settings") << 420 << u"settingsCommand"_s << u"settingsDialog"_s;
        QTest::newRow("wide, settings") << 900 << u"settingsCommand"_s << u"settingsDialog"_s;
        QTest::newRow("narrow, export") << 420 << u"exportCommand"_s << u"exportDialog"_s;
        QTest::newRow("wide, import") << 900 << u"importCommand"_s << u"importSourceDialog"_s;
        QTest::newRow("narrow, import") << 420 << u"importCommand"_s << u"importSourceDialog"_s;
    }
    void commandsCloseANarrowDrawerFirst()
    {
        QFETCH(int, width);
        QFETCH(QString, command);
        QFETCH(QString, dialog);
        QVERIFY(show(width));
        const bool narrow = width <= 720;
        if (narrow)
            openDrawer();
        QSignalSpy closing(ui->drawer(), SIGNAL(aboutToHide()));
        ui->click(item(command));
        QObject *shown = nullptr;
        QTRY_VERIFY((shown = ui->root->findChild<QObject *>(dialog))
            && shown->property("visible").toBool());
        if (narrow) {
            QCOMPARE(closing.count(), 1);
            QTRY_VERIFY(!ui->drawerOpen());
        } else {
            QVERIFY(item(u"drawerColumn"_s));
            QVERIFY(item(command));
        }
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!shown->property("visible").toBool());
    }

    void drawerWorksFromTheKeyboard()
    {
        QVERIFY(show(420));
        openDrawer();
        // The first entry has the focus; Down walks the commands, Enter runs one.
        QTRY_VERIFY(item(u"newListCommand"_s)->hasActiveFocus());
        for (int i = 0; i < 3; ++i)
            ui->key(Qt::Key_Down);
        QVERIFY(item(u"settingsCommand"_s)->hasActiveFocus());
        ui->key(Qt::Key_Return);
        QObject *const settings = popup("settingsDialog");
        QTRY_VERIFY(isOpen(settings));
        QTRY_VERIFY(!ui->drawerOpen());
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(isGone(settings));

        // Ctrl+, and F1 without the drawer.
        ui->key(Qt::Key_Comma, Qt::ControlModifier);
        QTRY_VERIFY(isOpen(settings));
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(isGone(settings));
        ui->key(Qt::Key_F1);
        QVERIFY(tutorialRunning());
    }

    void idleWithTheDrawerOpenDrawsNoFrames()
    {
        QVERIFY(show(420));
        openDrawer();
        QTest::qWait(1000);
        QSignalSpy frames(ui->window.get(), &QQuickWindow::beforeSynchronizing);
        ui->services.scheduler.advance(5s);
        QTest::qWait(500);
        QCOMPARE(frames.count(), 0);
    }

    void soundSwitchReachesTheNextCompletion()
    {
        QVERIFY(show(900));
        ui->key(Qt::Key_Comma, Qt::ControlModifier);
        QObject *const settings = popup("settingsDialog");
        QTRY_VERIFY(isOpen(settings));
        QCOMPARE(item(u"versionLine"_s)->property("text").toString(), u"Version: 1.1.0 (14)"_s);
        QQuickItem *const sound = item(u"soundSwitch"_s);
        QVERIFY(sound->property("checked").toBool());
        ui->click(sound);
        QVERIFY(!ui->settings.soundEnabled());
        QVERIFY(!sound->property("checked").toBool());
        QVERIFY(isOpen(settings));
        QCOMPARE(PreferencesStore(preferencesFile()).getBool(AppSettings::soundKey), false);

        // The first row runs out with the dialog still open: no sound.
        ui->state->chain().rowAt(0)->startTimer();
        ui->services.scheduler.advance(181s);
        QCOMPARE(ui->services.sound.plays, 0);
        ui->click(sound);
        QVERIFY(ui->settings.soundEnabled());
        ui->state->chain().rowAt(0)->resetTimer();
        ui->state->chain().rowAt(0)->startTimer();
        ui->services.scheduler.advance(181s);
        QCOMPARE(ui->services.sound.plays, 1);
        ui->click(item(u"closeButton"_s));
        QTRY_VERIFY(!isOpen(settings));
    }

    // Off, the switch still stands out from the dialog's surface (its ring
    // and its handle at 3:1 at least), in both themes; with the keyboard's
    // focus it has the 2 px ring of the other controls and no halo.
    void soundSwitchOffStandsOutWithTheUsualRing_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void soundSwitchOffStandsOutWithTheUsualRing()
    {
        QFETCH(bool, dark);
        {
            PreferencesStore store(preferencesFile());
            QVERIFY(store.setBool(SavedState::tutorialShownKey, true));
            QVERIFY(store.setBool(AppSettings::soundKey, false));
        }
        MaterialTheme theme(nullptr);
        theme.setDark(dark, false);
        ui = std::make_unique<AppHarness>(preferencesFile());
        MaterialTheme::provide(ui->engine, &theme);
        QVERIFY(ui->show(900, 700));
        ui->key(Qt::Key_Comma, Qt::ControlModifier);
        QTRY_VERIFY(isOpen(popup("settingsDialog")));
        QQuickItem *const sound = item(u"soundSwitch"_s);
        QVERIFY(!sound->property("checked").toBool());
        QQuickItem *const track = sound->findChild<QQuickItem *>(u"switchTrack"_s);
        QQuickItem *const handle = sound->findChild<QQuickItem *>(u"switchHandle"_s);
        QVERIFY(track && handle);
        const QObject *border = track->property("border").value<QObject *>();
        QVERIFY(border->property("width").toReal() >= 1);
        for (const QColor &part : { border->property("color").value<QColor>(),
                 handle->property("color").value<QColor>() }) {
            const double ratio = contrastRatio(part, theme.surface());
            QVERIFY2(ratio >= 3, qPrintable(part.name() + u' ' + QString::number(ratio)));
        }

        // Away and back with the keyboard, the pointer elsewhere.
        QTest::mouseMove(ui->window.get(), QPoint(5, 695));
        ui->key(Qt::Key_Tab);
        ui->key(Qt::Key_Backtab);
        QVERIFY(sound->hasActiveFocus());
        const QQuickItem *ring = sound->findChild<QQuickItem *>(u"focusRing"_s);
        QVERIFY(ring && ring->isVisible());
        QCOMPARE(ring->property("border").value<QObject *>()->property("width").toReal(), 2.0);
        QCOMPARE(ring->property("border").value<QObject *>()->property("color").value<QColor>(),
            theme.primary());
        const QQuickItem *layer = sound->findChild<QQuickItem *>(u"switchStateLayer"_s);
        QVERIFY(layer);
        QCOMPARE(layer->opacity(), 0.0);
    }

    void firstRunShowsTheTutorialUntilSkipped()
    {
        QVERIFY(show(900, 700, false));
        QTRY_VERIFY(tutorialRunning());
        // One default row: all five marks.
        QCOMPARE(tutorialTargets(),
            (QStringList {
                u"listName"_s, u"timerName"_s, u"timerDuration"_s, u"addTimer"_s, u"start"_s }));
        QVERIFY(!tutorialRecorded());
        ui->click(item(u"tutorialSkip"_s));
        QVERIFY(!tutorialRunning());
        QVERIFY(tutorialRecorded());

        ui.reset();
        ui = std::make_unique<AppHarness>(preferencesFile());
        QVERIFY(ui->show(900, 700));
        QTest::qWait(100);
        QVERIFY(!tutorialRunning());
    }

    // On a first run whose stored lists cannot be read, the message comes
    // first; the tutorial's shade would hide it.
    void unreadableListsAreToldBeforeTheTutorial()
    {
        {
            PreferencesStore store(preferencesFile());
            QVERIFY(store.setString(SavedState::stateKey, u"not a stored list"_s));
        }
        QVERIFY(show(900, 700, false));
        QObject *const snackbar = ui->mainWidget()->property("snackbar").value<QObject *>();
        QTRY_VERIFY(snackbar->property("shown").toBool());
        QCoreApplication::processEvents();
        QVERIFY(!tutorialRunning());
        QVERIFY(QMetaObject::invokeMethod(snackbar, "hide"));
        QTRY_VERIFY(tutorialRunning());
    }

    void closingMidTutorialLeavesItUnseen()
    {
        QVERIFY(show(900, 700, false));
        QTRY_VERIFY(tutorialRunning());
        ui->click(QPoint(450, 400));
        QCOMPARE(tutorialStep(), 1);
        ui.reset();
        QVERIFY(!tutorialRecorded());
    }

    void tapsAdvanceAndNeverReachTheControls()
    {
        QVERIFY(show(900));
        ui->state->removeRow(0);
        ui->settle();
        ui->key(Qt::Key_F1);
        QCOMPARE(tutorialTargets(), (QStringList { u"listName"_s, u"addTimer"_s, u"start"_s }));
        // A tap on the highlighted title does not open the name dialog.
        ui->click(item(u"titleButton"_s));
        QCOMPARE(tutorialStep(), 1);
        QVERIFY(isGone(ui->mainWidget()->property("listNameDialog").value<QObject *>()));
        // Nor does one on Add Timer add a row.
        ui->click(item(u"addTimerButton"_s));
        QCOMPARE(ui->state->rowCount(), 0);
        QCOMPARE(tutorialStep(), 2);
        // The last mark has no SKIP; a tap on the start button ends the
        // tutorial without starting anything and records it as seen.
        QVERIFY(!item(u"tutorialSkip"_s));
        ui->click(item(u"fab"_s));
        QVERIFY(!tutorialRunning());
        QVERIFY(!ui->state->anyRunning());
        QVERIFY(tutorialRecorded());
        // Keys went to the tutorial too: Escape skips.
        ui->key(Qt::Key_F1);
        ui->key(Qt::Key_Space);
        QCOMPARE(tutorialStep(), 1);
        QVERIFY(!ui->state->anyRunning());
        ui->key(Qt::Key_Escape);
        QVERIFY(!tutorialRunning());
    }

    // Every mark says how far the tutorial has come and how to go on, and
    // SKIP covers neither the start button nor the current mark or its text.
    void stepsAreCountedAndSkipStaysClear_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("wide") << 900 << 700;
        QTest::newRow("narrow") << 400 << 640;
        QTest::newRow("smallest") << 360 << 360;
    }

    void stepsAreCountedAndSkipStaysClear()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QVERIFY(show(width, height, false));
        QTRY_VERIFY(tutorialRunning());
        const QRectF start = sceneRect(item(u"fab"_s));
        for (int step = 0; step < 4; ++step) {
            QCOMPARE(tutorialStep(), step);
            QCOMPARE(item(u"tutorialStepCount"_s)->property("text").toString(),
                u"%1 / 5"_s.arg(step + 1));
            QCOMPARE(item(u"tutorialNext"_s)->property("text").toString(), u"Click to continue"_s);
            const QRectF caption = sceneRect(item(u"tutorialText"_s));
            const QRectF cue = sceneRect(item(u"tutorialCue"_s));
            QVERIFY(cue.top() >= caption.bottom());
            const QRectF skip = sceneRect(item(u"tutorialSkip"_s));
            const QRectF window(0, 0, width, height);
            QVERIFY(window.contains(skip) && window.contains(cue));
            for (const QRectF &other : { start, holeRect(), caption, cue })
                QVERIFY2(!skip.intersects(other), qPrintable(tutorialTargets().at(step)));
            ui->key(Qt::Key_Return);
        }
        QCOMPARE(item(u"tutorialStepCount"_s)->property("text").toString(), u"5 / 5"_s);
    }

    // At every step, the text and the line under it stay inside the window
    // and cover none of the marks (with the margin of their cut-outs) nor
    // the first row, whose controls show through the shade. Run at 100 %,
    // 150 % and 200 % (tst_appdrawer_scale15, _scale2); 940 x 500 is a
    // 1920 x 1080 screen at 200 %, 890 x 480 a 1366 x 768 one at 150 %.
    void captionsCoverNoMark_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("wide") << QSize(900, 700) << 1 << false;
        QTest::newRow("wide, three rows, Japanese") << QSize(900, 700) << 3 << true;
        QTest::newRow("1920 x 1080 at 200 %") << QSize(940, 500) << 2 << false;
        QTest::newRow("1366 x 768 at 150 %") << QSize(890, 480) << 2 << true;
        QTest::newRow("narrow") << QSize(400, 640) << 1 << false;
        QTest::newRow("narrow, three rows, Japanese") << QSize(400, 640) << 3 << true;
        QTest::newRow("smallest") << QSize(360, 360) << 1 << false;
    }
    void captionsCoverNoMark()
    {
        QFETCH(QSize, size);
        QFETCH(int, rows);
        QFETCH(bool, japanese);
        QVERIFY(show(size.width(), size.height()));
        if (japanese)
            ui->useLocale(AppLocale::ja);
        for (int i = 1; i < rows; ++i)
            ui->state->addTimer();
        ui->settle();
        ui->key(Qt::Key_F1);
        QVERIFY(tutorialRunning());
        QCOMPARE(tutorialTargets().size(), 5);
        const QRectF window(QPointF(0, 0), QSizeF(size));
        for (int step = 0; step < 5; ++step) {
            QCOMPARE(tutorialStep(), step);
            const QRectF text
                = sceneRect(item(u"tutorialText"_s)).united(sceneRect(item(u"tutorialCue"_s)));
            const QString where = tutorialTargets().at(step)
                + u": text at %1,%2 %3x%4"_s.arg(text.x())
                      .arg(text.y())
                      .arg(text.width())
                      .arg(text.height());
            QVERIFY2(window.contains(text), qPrintable(where + u" leaves the window"_s));
            // The card around the first row's name, the second mark.
            const QQuickItem *card = tutorial()
                                         ->property("targets")
                                         .toList()
                                         .at(1)
                                         .toMap()
                                         .value(u"item"_s)
                                         .value<QQuickItem *>();
            while (card && card->objectName() != u"timerCard")
                card = card->parentItem();
            QVERIFY(card);
            const QList<std::pair<QString, QRectF>> marks {
                { u"the list's name"_s,
                    sceneRect(item(u"titleBlock"_s)).adjusted(-10, -10, 10, 10) },
                { u"the first row"_s, sceneRect(card) },
                { u"Add Timer"_s, sceneRect(item(u"addTimerButton"_s)).adjusted(-10, -10, 10, 10) },
                { u"the start button"_s, sceneRect(item(u"fab"_s)).adjusted(-10, -10, 10, 10) },
            };
            for (const auto &[name, mark] : marks)
                QVERIFY2(!text.intersects(mark), qPrintable(where + u" covers "_s + name));
            ui->key(Qt::Key_Return);
        }
        QVERIFY(!tutorialRunning());
    }

    void highlightsFollowTheLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("721") << 721 << true;
        QTest::newRow("720") << 720 << false;
    }
    void highlightsFollowTheLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QVERIFY(show(width));
        QCOMPARE(ui->mainWidget()->property("wide").toBool(), wide);
        ui->key(Qt::Key_F1);
        // The list's name with its totals line under it, both uncut.
        const QRectF title = sceneRect(item(u"titleBlock"_s));
        QCOMPARE(holeRect(), title.adjusted(-10, -10, 10, 10));
        QVERIFY(title.contains(sceneRect(item(u"totals"_s))));
        QVERIFY(title.contains(sceneRect(item(u"titleButton"_s))));
        // The wide layout's title starts right of the drawer column.
        QCOMPARE(title.left() > ScreenRules::kDrawerWidth, wide);
        // The cut-out follows a resize across the threshold.
        ui->resize(wide ? 600 : 1000, 700);
        QTRY_COMPARE(holeRect(), sceneRect(item(u"titleBlock"_s)).adjusted(-10, -10, 10, 10));
    }

    void firstRowComesBackIntoView()
    {
        QVERIFY(show(420, 500));
        for (int i = 0; i < 11; ++i)
            ui->state->addTimer();
        ui->settle();
        auto *page = qobject_cast<QQuickItem *>(item(u"page"_s));
        page->setProperty("contentY", page->property("contentHeight").toReal() - page->height());
        ui->settle();
        QVERIFY(page->property("contentY").toReal() > 300);
        ui->key(Qt::Key_F1);
        ui->key(Qt::Key_Return); // to the first row's name
        QCOMPARE(tutorialTargets().at(tutorialStep()), u"timerName"_s);
        QTRY_COMPARE(page->property("contentY").toReal(), 0.0);
        QQuickItem *const name = item(u"timerName"_s);
        QTRY_COMPARE(holeRect(), sceneRect(name).adjusted(-10, -10, 10, 10));
        QVERIFY(sceneRect(name).intersects(sceneRect(page)));
    }
};

QTEST_MAIN(TestAppDrawer)
#include "tst_appdrawer.moc"
