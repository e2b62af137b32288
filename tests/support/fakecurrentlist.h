#pragma once

#include "currentlist.h"
#include "timerlist.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

// The main screen as the list flows see it, without rows that count down:
// each row is the entry it holds. Rows read their entries member by member as
// the real rows do, and ask for a save after a full read.
class FakeCurrentList final : public CurrentList
{
public:
    QString name = QStringLiteral("Rudozu");
    std::vector<TimerEntry> rows;
    // The row started last, as the chain would remember it; -1 for none.
    int startedRow = -1;
    QStringList messages;
    QStringList rowErrors;
    std::function<void()> onSave = [] {};

    [[nodiscard]] QString listName() const override { return name; }
    [[nodiscard]] std::vector<TimerEntry> timerEntries() const override { return rows; }

    void replaceList(
        const QString &newName, const std::vector<nlohmann::ordered_json> &entries) override
    {
        name = newName;
        rows.clear();
        startedRow = -1;
        for (const nlohmann::ordered_json &entry : entries) {
            rows.push_back(defaultRow());
            TimerEntry &row = rows.back();
            try {
                TimerEntry::readMembers(
                    entry, [&row](std::chrono::seconds duration) { row.duration = duration; },
                    [&row](bool pauseAfter) { row.pauseAfter = pauseAfter; },
                    [&row](const QString &text) { row.name = text; });
                onSave();
            } catch (const std::exception &e) {
                rowErrors.append(QString::fromUtf8(e.what()));
            }
        }
    }

    void addTimer() override
    {
        TimerEntry row = defaultRow();
        if (!rows.empty())
            row.duration = rows.back().duration;
        rows.push_back(row);
        onSave();
    }

    void showMessage(const QString &text) override { messages.append(text); }

private:
    [[nodiscard]] TimerEntry defaultRow() const
    {
        return { TimerEntry::defaultDuration, true,
            QStringLiteral("Timer %1").arg(rows.size() + 1) };
    }
};
