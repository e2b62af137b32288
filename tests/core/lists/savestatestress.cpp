// Saves changes of a list in a loop through the program's own preferences
// store and saved-state code, for a test that kills it at random moments.
//
//   savestatestress <preferences file>
//
// Generation k of the list is named "gen k" and holds 40 rows of duration k;
// every third generation also puts the list into the history first. The
// program continues from the generation it loads, and prints each generation
// once it has been written.

#include "currentlist.h"
#include "localesettings.h"
#include "preferencesstore.h"
#include "prompts.h"
#include "savedstate.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class StressHost final : public CurrentList
{
public:
    QString name = u"Rudozu"_s;
    std::vector<TimerEntry> rows;

    void setGeneration(qint64 generation)
    {
        name = u"gen %1"_s.arg(generation);
        rows.clear();
        for (int i = 0; i < 40; ++i)
            rows.push_back({ std::chrono::seconds(generation), i % 2 == 0,
                u"row %1 of generation %2"_s.arg(i).arg(generation) });
    }

    [[nodiscard]] QString listName() const override { return name; }
    [[nodiscard]] std::vector<TimerEntry> timerEntries() const override { return rows; }
    void replaceList(
        const QString &newName, const std::vector<nlohmann::ordered_json> &entries) override
    {
        name = newName;
        rows.clear();
        for (const auto &entry : entries)
            rows.push_back(TimerEntry::fromJson(entry));
    }
    void addTimer() override
    {
        rows.push_back({ TimerEntry::defaultDuration, true, u"Timer 1"_s });
    }
    void showMessage(const QString &) override { }
    [[nodiscard]] const LocaleSettings &locale() const override { return language; }

    LocaleSettings language;
};

class NoPrompts final : public Prompts
{
public:
    QCoro::Task<bool> confirm(const QString &, const QString &) override { co_return false; }
    QCoro::Task<std::optional<ImportSource>> chooseImportSource() override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> enterImportText(const QString &) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> chooseFileToOpen(const QStringList &) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> chooseFileToSave(
        const QString &, const QString &, const QStringList &) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<> showExportDialog(ExportModel *) override { co_return; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    PreferencesStore store(QString::fromLocal8Bit(argv[1]));
    StressHost host;
    NoPrompts prompts;
    SavedState state(store, host, prompts);
    state.loadState();

    qint64 generation = host.name.startsWith(u"gen "_s) ? host.name.mid(4).toLongLong() : 0;
    for (;;) {
        ++generation;
        if (generation % 3 == 0)
            state.saveCurrentState();
        host.setGeneration(generation);
        state.saveState();
        // The end of the event: the requested save is written.
        QCoreApplication::sendPostedEvents();
        std::printf("%lld\n", generation);
        std::fflush(stdout);
    }
}
