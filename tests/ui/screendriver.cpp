// Starts the application as the program does and puts the main screen into
// a known state, for screenshots: named rows with their durations, one row
// running, or one row blinking after the row before it finished. Prints
// where the controls that a screenshot script clicks or drags are on the
// screen, one "name x y width height" line each, then "ready"; again for each
// line it reads. It ends when its input ends.
//
//   rudozu-screens [--size WxH] [--rows N] [--run INDEX] [--blink] [--odd-names]
//                  [--history] [--tutorial]
//
// --history puts three earlier lists into the history; --tutorial lets the
// first-run tutorial show (otherwise it is recorded as seen).
//
// Light or dark and the language come from the environment as for the
// program (RUDOZU_APPEARANCE, LANG / LANGUAGE).

#include "appentry.h"
#include "appstrings.h"
#include "localesettings.h"
#include "mainapp.h"
#include "maincontroller.h"
#include "preferencesstore.h"
#include "savedstate.h"
#include "timerrow.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

extern "C" bool rudozu_main(const RudozuAppContext *context, QString *error);

namespace {

struct Entry
{
    QString english;
    QString japanese;
    int seconds;
};

const QList<Entry> entries {
    { u"Warm-up"_s, u"ウォームアップ"_s, 5 * 60 },
    { u"Run"_s, u"ランニング"_s, 20 * 60 },
    { u"Stretch"_s, u"ストレッチ"_s, 90 },
    { u"Long cool-down walk around the park and back home"_s,
        u"公園を一周してから家までゆっくり歩いて戻るクールダウン"_s, 100 * 60 },
    { u"Tea"_s, u"お茶"_s, 3 * 60 },
};

// Names from stored data that no dialog would have let through.
const QStringList oddNames {
    QString(3000, u'W'),
    u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u0645\u0631\u062d\u0628\u0627"_s,
    u"\U0001F3C3\U0001F3FD\u200D\u2640\uFE0F Run \U0001F525\U0001F525"_s,
    u"First line\nsecond line\nthird line"_s,
};

QQuickItem *findItem(QQuickItem *item, const QString &name, int &skip)
{
    if (item->objectName() == name && item->isVisible() && skip-- == 0)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name, skip))
            return found;
    }
    return nullptr;
}

// "label x y width height": the item's middle on the screen and its size.
void printItem(QQuickWindow &window, const char *label, const QString &name, int index = 0)
{
    int skip = index;
    QQuickItem *item = findItem(window.contentItem(), name, skip);
    if (!item)
        return;
    const QPoint middle
        = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    std::printf(
        "%s %d %d %d %d\n", label, middle.x(), middle.y(), int(item->width()), int(item->height()));
}

void printItems(QQuickWindow &window)
{
    printItem(window, "handle0", u"dragHandle"_s);
    printItem(window, "entry0", u"timerEntry"_s);
    printItem(window, "card1", u"swipeCard"_s, 1);
    printItem(window, "name0", u"timerName"_s);
    printItem(window, "name1", u"timerName"_s, 1);
    printItem(window, "delete1", u"deleteButton"_s, 1);
    printItem(window, "display0", u"timeDisplay"_s);
    printItem(window, "fab", u"fab"_s);
    printItem(window, "menu", u"menuButton"_s);
    printItem(window, "title", u"titleButton"_s);
    printItem(window, "set", u"setButton"_s);
    printItem(window, "minutes", u"minuteWheel"_s);
    printItem(window, "seconds", u"secondWheel"_s);
    printItem(window, "history0", u"historyEntry"_s);
    printItem(window, "remove0", u"historyRemoveButton"_s);
    printItem(window, "newList", u"newListCommand"_s);
    printItem(window, "importCmd", u"importCommand"_s);
    printItem(window, "exportCmd", u"exportCommand"_s);
    printItem(window, "settingsCmd", u"settingsCommand"_s);
    printItem(window, "tutorialCmd", u"tutorialCommand"_s);
    printItem(window, "fromText", u"fromTextRow"_s);
    printItem(window, "importButton", u"importButton"_s);
    printItem(window, "copy", u"copyButton"_s);
    printItem(window, "ok", u"okButton"_s);
    printItem(window, "skip", u"tutorialSkip"_s);
    std::printf("ready\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"rudozu"_s);

    QCommandLineParser parser;
    const QCommandLineOption sizeOption(u"size"_s, u"window size"_s, u"WxH"_s, u"1000x760"_s);
    const QCommandLineOption rowsOption(u"rows"_s, u"number of rows"_s, u"N"_s, u"4"_s);
    const QCommandLineOption runOption(u"run"_s, u"row to start"_s, u"INDEX"_s);
    const QCommandLineOption blinkOption(u"blink"_s, u"the second row waits, blinking"_s);
    const QCommandLineOption oddOption(u"odd-names"_s, u"names no dialog accepts"_s);
    const QCommandLineOption historyOption(u"history"_s, u"earlier lists in the history"_s);
    const QCommandLineOption tutorialOption(u"tutorial"_s, u"let the first-run tutorial show"_s);
    const QCommandLineOption finishedOption(u"finished"_s, u"the list has run to its end"_s);
    parser.addOptions({ sizeOption, rowsOption, runOption, blinkOption, oddOption, historyOption,
        tutorialOption, finishedOption });
    parser.process(application);
    const QStringList size = parser.value(sizeOption).split(u'x');

    {
        PreferencesStore preferences(PreferencesStore::defaultFilePath());
        const bool recorded = parser.isSet(tutorialOption)
            ? preferences.remove(SavedState::tutorialShownKey)
            : preferences.setBool(SavedState::tutorialShownKey, true);
        if (!recorded)
            std::fprintf(stderr, "the tutorial's record was not written\n");
    }

    // As the program does when RUDOZU_RENDERER asks for it.
    if (qgetenv("RUDOZU_RENDERER") == "software")
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQmlEngine engine;
    QQuickWindow window;
    window.setGeometry(0, 0, size.value(0).toInt(), size.value(1).toInt());
    const RudozuAppContext context { kRudozuAppAbiVersion, &engine, &window, 0, nullptr, nullptr,
        false };
    QString error;
    if (!rudozu_main(&context, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QQuickItem *root = window.contentItem()->childItems().value(0);
    auto *app = root ? root->property("app").value<MainApp *>() : nullptr;
    if (!app)
        return 1;
    MainController *state = app->mainController();
    const bool japanese = AppStrings::of(&engine)->locale().locale() == AppLocale::ja;

    if (parser.isSet(historyOption)) {
        const QStringList earlier = japanese ? QStringList { u"夜のストレッチ"_s, u"ポモドーロ"_s,
            u"週末の長いランニングメニュー"_s }
                                             : QStringList { u"Evening stretch"_s, u"Pomodoro"_s,
                                                   u"Long weekend run with intervals"_s };
        for (const QString &name : earlier) {
            state->renameList(name);
            state->createNewList();
        }
    }
    state->clearRows();
    state->renameList(japanese ? u"朝のメニュー"_s : u"Morning routine"_s);
    const int rows = parser.value(rowsOption).toInt();
    for (int i = 0; i < rows; ++i) {
        TimerRow *row = state->appendRow();
        const Entry &entry = entries.at(i % entries.size());
        row->rename(japanese ? entry.japanese : entry.english);
        row->setInitialDuration(std::chrono::seconds(entry.seconds));
    }
    if (parser.isSet(oddOption)) {
        for (int i = 0; i < oddNames.size() && i < rows; ++i)
            state->chain().rowAt(i)->rename(oddNames.at(i));
    }
    if (parser.isSet(runOption)) {
        if (TimerRow *row = state->chain().rowAt(parser.value(runOption).toInt()))
            row->startTimer();
    }
    if (parser.isSet(blinkOption) && rows > 1) {
        // The first row runs out for real; the second then waits for the user.
        state->chain().rowAt(0)->setInitialDuration(std::chrono::seconds(1));
        state->chain().rowAt(0)->startTimer();
        QElapsedTimer waited;
        waited.start();
        while (!state->chain().rowAt(1)->isBlinking() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    if (parser.isSet(finishedOption) && rows > 0) {
        // The last row runs out for real.
        TimerRow *last = state->chain().rowAt(rows - 1);
        last->setInitialDuration(std::chrono::seconds(1));
        last->startTimer();
        QElapsedTimer waited;
        waited.start();
        while (!state->chain().finishedAt() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    window.show();
    QTimer::singleShot(1500, &window, [&window] { printItems(window); });
    // Every line on standard input asks for the places again (after a
    // dialog opened, say).
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&window, &input] {
        char line[256];
        if (!std::fgets(line, sizeof line, stdin)) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        printItems(window);
    });
    return QGuiApplication::exec();
}
