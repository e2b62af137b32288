/*
 * Turns questions to the user into coroutines that wait while QML shows a dialog. ask() queues a
 * Question and showNext() announces it; the dialog's answer passes through give() and deliver()
 * into m_answers, and the flow takes it from there when the event loop resumes it. The id ties
 * question, answer and waiting coroutine together, so the answer does not depend on the Question
 * still existing. finish() ends a turn and lets the next question show. Export dialogs bypass the
 * queue, and file questions go to the desktop's chooser while it is available.
 */
#include "dialogprompts.h"

#include "exportmodel.h"
#include "listexchange.h"

#include <QClipboard>
#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QQmlEngine>
#include <QStandardPaths>

#include <stdexcept>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPrompts, "rudozu.prompts", QtInfoMsg)

struct DialogPrompts::AnswerAwaiter
{
    DialogPrompts *prompts;
    int id;

    // A slot connected directly to asked() can answer before ask() gets to its co_await; the flow
    // then goes on without suspending.
    [[nodiscard]] bool await_ready() const { return prompts->m_answers.contains(id); }
    void await_suspend(std::coroutine_handle<> waiting) { prompts->m_waiting.insert(id, waiting); }
    // Taking the answer also removes it, so nothing is left behind for this id.
    Answer await_resume() { return prompts->m_answers.take(id); }
};

Question::Question(Kind kind, int id, DialogPrompts &prompts)
    : QObject(&prompts)
    , m_kind(kind)
    , m_id(id)
    , m_prompts(prompts)
{
    // Handed to QML, which must not collect it: the prompts delete it once
    // its dialog has finished it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

int Question::maxEditedTextLength()
{
    return int(ListExchange::maxEditedTextLength);
}

QString Question::clipboardText()
{
    const QClipboard *const clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

bool Question::takes(Kind expected, const char *call) const
{
    if (m_kind == expected)
        return true;
    qCWarning(lcPrompts).noquote()
        << call << "does not answer the" << QMetaEnum::fromType<Kind>().valueToKey(int(m_kind))
        << "question - ignored";
    return false;
}

void Question::accept()
{
    if (takes(Kind::Confirm, "accept()"))
        give(Answer::of());
}

void Question::chooseSource(Source source)
{
    if (takes(Kind::ImportSource, "chooseSource()"))
        give(Answer::of({}, source));
}

void Question::enterText(const QString &text)
{
    if (takes(Kind::ImportText, "enterText()"))
        give(Answer::of(text));
}

void Question::chooseFile(const QUrl &url, const QUrl &folder)
{
    // A save question is compared with its own kind and passes; any other kind is compared with
    // OpenFile, so both file kinds are accepted and the rest get the warning.
    if (!takes(m_kind == Kind::SaveFile ? Kind::SaveFile : Kind::OpenFile, "chooseFile()"))
        return;
    const QString path = DialogPrompts::localPath(url, folder);
    qCDebug(lcPrompts) << "file dialog answered" << url << "in" << folder << "->" << path;
    // An empty path counts as a cancel: the answer is neither given nor failed.
    give(path.isEmpty() ? Answer() : Answer::of(path));
}

QUrl Question::fileToReplace(const QUrl &url, const QUrl &folder, const QString &extension)
{
    const QString path = DialogPrompts::localPath(url, folder);
    if (path.isEmpty())
        return {};
    // "~" expanded as the save expands it.
    const QString named = ExportModel::savePath(path, ExportModel::suggestedFolder(), {});
    // Compares the name with and without the extension. If savePath() turns "list" into
    // "list.json", the two differ and no file is reported.
    if (ExportModel::savePath(path, ExportModel::suggestedFolder(), extension) != named)
        return {};
    const QFileInfo info(named);
    return info.exists() && !info.isDir() ? QUrl::fromLocalFile(info.absoluteFilePath()) : QUrl();
}

void Question::fail(const QString &description)
{
    // The description must not stay empty, because chooseFileToSave() tells a failure from a
    // cancel by its text.
    if (takes(Kind::SaveFile, "fail()"))
        give(Answer::failed(description.isEmpty() ? u"The dialog failed"_s : description));
}

void Question::cancel()
{
    give({});
}

void Question::finish()
{
    if (m_finished)
        return;
    // Set before cancel(), whose answeredChanged can lead a handler back into finish().
    m_finished = true;
    // Has no effect when an answer was already given.
    cancel();
    m_prompts.finished(this);
}

void Question::give(Answer answer)
{
    if (m_answered)
        return;
    // Set before the signal, so that a handler which answers again is ignored.
    m_answered = true;
    Q_EMIT answeredChanged();
    // No flow waits on the id of an export question; showExportDialog() waits for the model to
    // close instead.
    if (m_kind == Kind::Export) {
        if (m_export && m_export->isOpen())
            m_export->close();
        return;
    }
    m_prompts.deliver(m_id, std::move(answer));
}

DialogPrompts::DialogPrompts(QObject *parent)
    : QObject(parent)
{ }

Question *DialogPrompts::make(Question::Kind kind)
{
    return new Question(kind, ++m_lastId, *this);
}

QCoro::Task<DialogPrompts::Answer> DialogPrompts::ask(Question *question)
{
    if (!isAnswerable(*question)) {
        // Not queued or announced yet, so it can be deleted directly.
        delete question;
        co_return Answer {};
    }
    // Copied because the dialog may finish the question, and so have it deleted, while this
    // coroutine is suspended.
    const int id = question->m_id;
    // Must precede showNext(): an answer can arrive inside asked(), and deliver() drops ids that
    // are not pending.
    m_pending.insert(id);
    m_queue.append(question);
    showNext();
    co_return co_await AnswerAwaiter { this, id };
}

void DialogPrompts::showNext()
{
    while (!m_current && !m_queue.isEmpty()) {
        // The queue holds guarded pointers; a question destroyed while it waited reads as null and
        // is skipped.
        Question *const next = m_queue.takeFirst();
        if (!next)
            continue;
        m_current = next;
        // The screen went away while the question waited.
        if (!isAnswerable(*next)) {
            // Cancels the question, which releases its flow, and clears m_current through
            // finished(), so the loop moves on to the next one.
            next->finish();
            continue;
        }
        Q_EMIT asked(next);
    }
}

bool DialogPrompts::isAnswerable(const Question &question) const
{
    if (isSignalConnected(QMetaMethod::fromSignal(&DialogPrompts::asked)))
        return true;
    qCWarning(lcPrompts).noquote()
        << "No dialog answers"
        << QMetaEnum::fromType<Question::Kind>().valueToKey(int(question.kind())) << "- dismissed";
    return false;
}

void DialogPrompts::finished(Question *question)
{
    if (m_current == question) {
        m_current = nullptr;
        // The next dialog opens once this one's closing has run its course.
        QMetaObject::invokeMethod(this, &DialogPrompts::showNext, Qt::QueuedConnection);
    }
    // Covers a question finished before its turn came.
    m_queue.removeAll(question);
    // Deferred because the call comes from the question's own finish(), which is still running.
    question->deleteLater();
}

QCoro::Task<bool> DialogPrompts::confirm(const QString &title, const QString &content)
{
    Question *const question = make(Question::Kind::Confirm);
    // The properties are CONSTANT for QML, so they are filled in before ask() announces the
    // question.
    question->m_title = title;
    question->m_text = content;
    const Answer answer = co_await ask(question);
    co_return answer.given;
}

QCoro::Task<std::optional<ImportSource>> DialogPrompts::chooseImportSource()
{
    const Answer answer = co_await ask(make(Question::Kind::ImportSource));
    if (!answer.given)
        co_return std::nullopt;
    co_return answer.source == Question::Source::FromText ? ImportSource::Text : ImportSource::File;
}

QCoro::Task<std::optional<QString>> DialogPrompts::enterImportText(const QString &text)
{
    Question *const question = make(Question::Kind::ImportText);
    question->m_text = text;
    const Answer answer = co_await ask(question);
    co_return answer.given ? std::optional(answer.text) : std::nullopt;
}

void DialogPrompts::setFileChooser(FileChooser *chooser)
{
    m_chooser = chooser;
}

FileChooser *DialogPrompts::availableChooser() const
{
    // Checked anew for each question, so the QML dialogs take over as soon as the chooser is gone
    // or unavailable.
    return m_chooser && m_chooser->isAvailable() ? m_chooser.data() : nullptr;
}

QList<FileChooser::Filter> DialogPrompts::chooserFilters(const QStringList &extensions) const
{
    // The extensions share one filter: "json" and "csv" become "*.json" and "*.csv" under the same
    // label.
    QStringList globs;
    for (const QString &extension : extensions)
        globs.append(u"*."_s + extension);
    return { { tr("Timer lists", "import.fileFilter"), globs },
        { tr("All files", "common.allFiles"), { u"*"_s } } };
}

QCoro::Task<std::optional<QString>> DialogPrompts::chooseFileToOpen(const QStringList &extensions)
{
    if (FileChooser *const chooser = availableChooser()) {
        FileChooser::Request request;
        request.title = tr("Load Timer List", "import.title");
        request.filters = chooserFilters(extensions);
        co_return co_await chooser->choose(std::move(request));
    }
    Question *const question = make(Question::Kind::OpenFile);
    question->m_extensions = extensions;
    question->m_folder = QUrl::fromLocalFile(ExportModel::suggestedFolder());
    const Answer answer = co_await ask(question);
    co_return answer.given ? std::optional(answer.text) : std::nullopt;
}

QCoro::Task<std::optional<QString>> DialogPrompts::chooseFileToSave(
    const QString &title, const QString &suggestedName, const QStringList &extensions)
{
    if (FileChooser *const chooser = availableChooser()) {
        // The chooser wants folder and name apart: "list.json" suggested in /home/u/Documents
        // gives that folder and "list.json".
        const QFileInfo suggested(suggestedFileUrl(suggestedName).toLocalFile());
        FileChooser::Request request;
        request.save = true;
        request.title = title;
        request.acceptLabel = tr("Save", "common.save");
        request.fileName = suggested.fileName();
        request.folder = suggested.absolutePath();
        request.filters = chooserFilters(extensions);
        co_return co_await chooser->choose(std::move(request));
    }
    Question *const question = make(Question::Kind::SaveFile);
    question->m_title = title;
    question->m_extensions = extensions;
    question->m_suggestedFile = suggestedFileUrl(suggestedName);
    question->m_folder
        = QUrl::fromLocalFile(QFileInfo(question->m_suggestedFile.toLocalFile()).absolutePath());
    const Answer answer = co_await ask(question);
    // Only fail() sets this text. The exception reaches the flow that awaits this task, whereas a
    // cancel returns nullopt.
    if (!answer.failure.isEmpty())
        throw std::runtime_error(answer.failure.toStdString());
    co_return answer.given ? std::optional(answer.text) : std::nullopt;
}

QCoro::Task<> DialogPrompts::showExportDialog(ExportModel *dialog)
{
    Question *const question = make(Question::Kind::Export);
    question->m_export = dialog;
    // Shown at once, leaving m_current and the queue alone, so a save question can still take its
    // turn while the export dialog is open.
    if (!isAnswerable(*question)) {
        delete question;
        co_return;
    }
    // Handed to QML, which must not collect it.
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    Q_EMIT asked(question);
    // A slot may have closed the model during asked(); waiting for closed after that would not
    // end.
    if (dialog->isOpen())
        co_await qCoro(dialog, &ExportModel::closed);
}

QString DialogPrompts::localPath(const QUrl &url, const QUrl &folder)
{
    // Qt Quick's dialog answers with a URL without scheme when a name was
    // typed into it: its folder and what was typed, joined.
    QString path;
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (url.isRelative())
        path = url.path(QUrl::FullyDecoded);
    // A URL that is neither local nor relative, such as an https one, also ends here with no path.
    if (path.isEmpty())
        return {};
    const QString base = folder.isLocalFile() ? folder.toLocalFile() : QString();
    // A whole path or one from "~" typed after the folder stands as typed.
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    // With the folder /home/u, "/home/u/~/a.json" comes back as "~/a.json" and
    // "/home/u//tmp/a.json" as "/tmp/a.json"; "/home/u/a.json" falls through and is returned whole
    // below.
    if (!base.isEmpty() && path.startsWith(prefix)) {
        const QString typed = path.mid(prefix.size());
        if (typed.startsWith(u'~') || typed.startsWith(u'/'))
            return typed;
    }
    if (path.startsWith(u'~') || QDir::isAbsolutePath(path))
        return path;
    // A bare "a.json" lands in the dialog's folder, or in the suggested one when the folder is not
    // local; "../a.json" in /home/u/docs becomes /home/u/a.json.
    return QDir::cleanPath(
        QDir(base.isEmpty() ? ExportModel::suggestedFolder() : base).absoluteFilePath(path));
}

QUrl DialogPrompts::suggestedFileUrl(const QString &name)
{
    if (QDir::isAbsolutePath(name))
        return QUrl::fromLocalFile(name);
    return QUrl::fromLocalFile(QDir(ExportModel::suggestedFolder()).filePath(name));
}

void DialogPrompts::deliver(int id, Answer answer)
{
    // Each id is answered at most once; an id that is not pending is dropped, so no answer is
    // stored that nobody would take.
    if (!m_pending.remove(id))
        return;
    // Stored before the flow resumes, since await_resume() takes it from here. When no handle is
    // waiting yet, await_ready() finds the answer instead.
    m_answers.insert(id, std::move(answer));
    // The question resumes from the event loop, not inside the screen's call.
    if (const std::coroutine_handle<> waiting = m_waiting.take(id))
        QMetaObject::invokeMethod(
            this, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
}
