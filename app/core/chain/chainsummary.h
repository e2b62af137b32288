#pragma once

#include "clock.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class TimerChain;

// One row as the totals see it: its set duration and the exact time it has
// left.
struct ChainRowTime
{
    std::chrono::seconds duration {};
    std::chrono::microseconds remaining {};
};

// Where the chain stands, as far as the totals need it.
struct ChainPosition
{
    // The row started last, or -1 while the chain is fresh.
    int current = -1;
    // A row counts down.
    bool running = false;
    // A row finished and the next one waits to be started at a step.
    bool waiting = false;
};

struct ChainTotals
{
    // What is left of the whole list, in whole seconds as the rows show them.
    std::chrono::seconds remaining {};
    // While a row counts down: the moment the last row ends if no step waits.
    std::optional<WallTime> endsAt;
    bool waiting = false;

    friend bool operator==(const ChainTotals &, const ChainTotals &) = default;
};

// Rows before the current one count nothing, the current one the time it has
// left (nothing while a step waits after it), the later ones their set
// durations; a fresh chain counts every row in full. The end is only known while a row counts down:
// `now` plus the exact time the current row has left plus the later rows.
[[nodiscard]] ChainTotals computeChainTotals(
    const std::vector<ChainRowTime> &rows, ChainPosition position, WallTime now);

// The end time as the user reads clocks: hours and minutes in `zone`, in the
// short time format of `locale` (12 or 24 hours).
[[nodiscard]] QString formatEndTime(WallTime at, const QTimeZone &zone, const QLocale &locale);

// The line under the list's name: "Total 42:30", and while the chain runs
// "Ends 18:42", while it waits at a step "+ waiting", once the last row has
// completed "Finished 18:42" (until the next start, reset or change).
// Follows the chain's changes, which come once per shown second while a row
// counts down and not at all while the chain is idle; it has no timer of its
// own. The end time
// is read against the wall clock and the time zone each time, so a clock
// that was set or a zone that changed shows at the next second; the rows'
// countdowns are only read.
class ChainSummary : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChainSummary)
    Q_PROPERTY(QString totalText READ totalText NOTIFY textChanged FINAL)
    Q_PROPERTY(QString endText READ endText NOTIFY textChanged FINAL)

public:
    using ZoneSource = std::function<QTimeZone()>;
    using LocaleSource = std::function<QLocale()>;

    // `chain` and `clock` outlive the summary.
    ChainSummary(const TimerChain &chain, const Clock &clock, QObject *parent = nullptr);
    ~ChainSummary() override;

    // The zone and the clock format to show the end in; by default the
    // system's, read anew each time.
    void setZoneSource(ZoneSource source);
    void setLocaleSource(LocaleSource source);

    [[nodiscard]] QString totalText() const { return m_totalText; }
    // "Ends 18:42", "+ waiting", "Finished 18:42", or empty.
    [[nodiscard]] QString endText() const { return m_endText; }
    [[nodiscard]] ChainTotals totals() const;

    // Reads the chain and the clock again, and makes the texts in the
    // language of the catalogue installed now.
    void refresh();

Q_SIGNALS:
    void textChanged();

private:
    const TimerChain &m_chain;
    const Clock &m_clock;
    ZoneSource m_zone;
    LocaleSource m_timeLocale;
    QString m_totalText;
    QString m_endText;
};
