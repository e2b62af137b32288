// Saves changes of a list in a loop through the program's own preferences
// store and saved-state code, for a test that kills it at random moments.
//
//   savestatestress <preferences file>
//
// Generation k of the list is named "gen k" and holds 40 rows of duration k;
// every third generation also puts the list into the history first. The
// program continues from the generation it loads, and prints each generation
// once it has been written.

#include "fakecurrentlist.h"
#include "fakeprompts.h"
#include "preferencesstore.h"
#include "savedstate.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Generation `generation` of the list.
void setGeneration(FakeCurrentList &list, qint64 generation)
{
    list.name = u"gen %1"_s.arg(generation);
    list.rows.clear();
    for (int i = 0; i < 40; ++i)
        list.rows.push_back({ std::chrono::seconds(generation), i % 2 == 0,
            u"row %1 of generation %2"_s.arg(i).arg(generation) });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    PreferencesStore store(QString::fromLocal8Bit(argv[1]));
    FakeCurrentList host;
    // Loading and saving ask no question (one would wait for an answer).
    FakePrompts prompts;
    SavedState state(store, host, prompts);
    state.loadState();

    qint64 generation = host.name.startsWith(u"gen "_s) ? host.name.mid(4).toLongLong() : 0;
    for (;;) {
        ++generation;
        if (generation % 3 == 0)
            state.saveCurrentState();
        setGeneration(host, generation);
        state.saveState();
        // The end of the event: the requested save is written.
        QCoreApplication::sendPostedEvents();
        std::printf("%lld\n", generation);
        std::fflush(stdout);
    }
}
