/*
 * Each question adds a line to `asked` and passes its own deque to take(), which pops the front
 * answer or parks the coroutine in m_waiting. Pushing an answer wakes nothing by itself, so a test
 * that answers late must push first and then call answered(). The export dialog has no queue: the
 * test works on the model through exportDialog, and the question ends when that model emits
 * closed.
 */
#pragma once

#include "exportmodel.h"
#include "prompts.h"

#include <QCoroSignal>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <coroutine>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

// Answers the flows' questions from queues that a test fills. A question
// whose queue is empty waits until the test adds an answer and calls
// answered(); it resumes from the event loop. Every question is recorded in
// `asked`.
class FakePrompts final : public QObject, public Prompts
{
    Q_OBJECT

public:
    struct SaveAnswer
    {
        std::optional<QString> path;
        QString failure; // when set, the dialog fails with this description
    };

    std::deque<bool> confirmAnswers;
    std::deque<std::optional<ImportSource>> sourceAnswers;
    std::deque<std::optional<QString>> textAnswers;
    std::deque<std::optional<QString>> openAnswers;
    std::deque<SaveAnswer> saveAnswers;

    QStringList asked;
    // The export dialog while it is shown.
    QPointer<ExportModel> exportDialog;

    QCoro::Task<bool> confirm(const QString &title, const QString &content) override
    {
        asked.append(QStringLiteral("confirm: ") + title + QStringLiteral(" / ") + content);
        co_return co_await take(confirmAnswers);
    }

    QCoro::Task<std::optional<ImportSource>> chooseImportSource() override
    {
        asked.append(QStringLiteral("source"));
        co_return co_await take(sourceAnswers);
    }

    QCoro::Task<std::optional<QString>> enterImportText(const QString &text) override
    {
        asked.append(text.isEmpty() ? QStringLiteral("text") : QStringLiteral("text: ") + text);
        co_return co_await take(textAnswers);
    }

    QCoro::Task<std::optional<QString>> chooseFileToOpen(const QStringList &extensions) override
    {
        asked.append(QStringLiteral("open: ") + extensions.join(u','));
        co_return co_await take(openAnswers);
    }

    QCoro::Task<std::optional<QString>> chooseFileToSave(
        const QString &title, const QString &suggestedName, const QStringList &extensions) override
    {
        // With extensions a and b the record reads "save: title|name|a,b".
        asked.append(
            QStringLiteral("save: ") + title + u'|' + suggestedName + u'|' + extensions.join(u','));
        // The answer leaves the queue before its failure is looked at, so a failing answer is used
        // up too and the next question gets the one after it.
        const SaveAnswer answer = co_await take(saveAnswers);
        if (!answer.failure.isEmpty())
            throw std::runtime_error(answer.failure.toStdString());
        co_return answer.path;
    }

    QCoro::Task<> showExportDialog(ExportModel *dialog) override
    {
        asked.append(QStringLiteral("export"));
        exportDialog = dialog;
        // Waiting on a dialog that has already closed would hang, since its signal would not come
        // again.
        if (dialog->isOpen())
            co_await qCoro(dialog, &ExportModel::closed);
        exportDialog = nullptr;
    }

    // Lets waiting questions look at their queues again.
    void answered()
    {
        // The list is emptied first, so no handle is queued twice and a question that must wait
        // again can add itself anew.
        for (const std::coroutine_handle<> waiting : std::exchange(m_waiting, {}))
            QMetaObject::invokeMethod(
                this, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    }

private:
    struct Wait
    {
        FakePrompts *prompts;
        [[nodiscard]] bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> waiting)
        {
            prompts->m_waiting.push_back(waiting);
        }
        void await_resume() { }
    };

    template<typename T> QCoro::Task<T> take(std::deque<T> &answers)
    {
        // A loop, because answered() wakes the waiting questions of all kinds. With two confirms
        // waiting and one answer pushed, the first takes it and the second finds the queue empty
        // and parks again.
        while (answers.empty())
            co_await Wait { this };
        T answer = std::move(answers.front());
        answers.pop_front();
        co_return answer;
    }

    std::vector<std::coroutine_handle<>> m_waiting;
};
