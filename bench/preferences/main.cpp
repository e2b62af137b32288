// The preferences store with large files of other tools' keys: how long
// opening one (reading and parsing it) takes, and a save (the program's
// stored lists written, synced and renamed over the file), as the program
// does them at start and at every change. A program, not a test: build
// the release configuration and run
//
//     build-release/bench/rudozu-bench-preferences [--runs 5]
//
// Files, in a temporary folder (TMPDIR):
//   keys      100,000 keys in [General] beside the program's own (~1 MB)
//   sections  20,000 sections of one key each (~0.3 MB)
//   limit     short keys up to the store's limit of 32 MiB (opened once)
// Each figure is the median (min-max) of the runs.
#include "preferencesstore.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace {

// A stored list of about the size the program writes for five lists.
const QString stateText = QString(u'H') + QString(6000, u'A');

QByteArray programKeys()
{
    return "[General]\nhas_shown_tutorial=true\nsoundEnabled=true\nrudozu_state="
        + stateText.toLatin1() + '\n';
}

QByteArray manyKeys(qsizetype count)
{
    QByteArray data = programKeys();
    for (qsizetype i = 0; i < count; ++i)
        data += "k" + QByteArray::number(i) + '=' + QByteArray::number(i % 10) + '\n';
    return data;
}

QByteArray manySections(qsizetype count)
{
    QByteArray data = programKeys();
    for (qsizetype i = 0; i < count; ++i)
        data += "[s" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i % 10) + '\n';
    return data;
}

QByteArray upToLimit()
{
    QByteArray data = programKeys();
    data.reserve(PreferencesStore::maxFileSize);
    for (qsizetype i = 0; data.size() + 16 < PreferencesStore::maxFileSize; ++i)
        data += "k" + QByteArray::number(i) + "=1\n";
    return data;
}

struct Figures
{
    std::vector<double> open;
    std::vector<double> save;
};

QString spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 ms (%2-%3)")
        .arg(values[values.size() / 2], 0, 'f', 1)
        .arg(values.front(), 0, 'f', 1)
        .arg(values.back(), 0, 'f', 1);
}

double sinceMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

bool measure(const QString &path, const QByteArray &data, int runs, Figures &figures)
{
    for (int run = 0; run < runs; ++run) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(data) != data.size())
            return false;
        file.close();
        QElapsedTimer timer;
        timer.start();
        PreferencesStore store(path);
        figures.open.push_back(sinceMs(timer));
        if (store.readStatus() != PreferencesStore::ReadStatus::Read)
            return false;
        timer.start();
        if (!store.setString(QStringLiteral("rudozu_state"), stateText + QString::number(run)))
            return false;
        figures.save.push_back(sinceMs(timer));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.ini"));
    const struct
    {
        const char *name;
        QByteArray data;
        int runs;
    } files[] = {
        { "keys", manyKeys(100000), runs },
        { "sections", manySections(20000), runs },
        { "limit", upToLimit(), 1 },
    };
    for (const auto &file : files) {
        Figures figures;
        if (!measure(path, file.data, file.runs, figures)) {
            std::fprintf(stderr, "%s: the store did not read or write the file\n", file.name);
            return 1;
        }
        std::printf("%-8s %8.2f MB  open %s  save %s\n", file.name, double(file.data.size()) / 1e6,
            qPrintable(spread(figures.open)), qPrintable(spread(figures.save)));
        std::fflush(stdout);
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak RSS %.0f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
