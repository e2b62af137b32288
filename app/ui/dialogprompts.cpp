#include "dialogprompts.h"

#include "exportmodel.h"
#include "listexchange.h"
#include "localesettings.h"
#include "translations.h"

#include <QClipboard>
#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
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

    [[nodiscard]] bool await_ready() const { return prompts->m_answers.contains(id); }
    void await_suspend(std::coroutine_handle<> waiting) { prompts->m_waiting.insert(id, waiting); }
    Answer await_resume() { return prompts->m_answers.take(id); }
};

DialogPrompts::DialogPrompts(QObject *parent)
    : QObject(parent)
{ }

template<typename Signal, typename... Args>
QCoro::Task<DialogPrompts::Answer> DialogPrompts::ask(Signal request, Args... args)
{
    if (!isAnswerable(QMetaMethod::fromSignal(request)))
        co_return Answer {};
    const int id = ++m_lastId;
    m_pending.insert(id);
    Q_EMIT(this->*request)(id, args...);
    co_return co_await AnswerAwaiter { this, id };
}

bool DialogPrompts::isAnswerable(const QMetaMethod &request) const
{
    if (isSignalConnected(request))
        return true;
    qCWarning(lcPrompts).noquote() << "No dialog answers" << request.name() << "- dismissed";
    return false;
}

std::optional<QString> DialogPrompts::optionalText(const QVariant &value)
{
    if (value.isNull() || !value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

QCoro::Task<bool> DialogPrompts::confirm(const QString &title, const QString &content)
{
    const Answer answer = co_await ask(&DialogPrompts::confirmRequested, title, content);
    co_return answer.value.typeId() == QMetaType::Bool &&answer.value.toBool();
}

QCoro::Task<std::optional<ImportSource>> DialogPrompts::chooseImportSource()
{
    const Answer answer = co_await ask(&DialogPrompts::importSourceRequested);
    const QString choice = answer.value.toString();
    if (choice == "file"_L1)
        co_return ImportSource::File;
    if (choice == "text"_L1)
        co_return ImportSource::Text;
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> DialogPrompts::enterImportText(const QString &text)
{
    const Answer answer = co_await ask(&DialogPrompts::importTextRequested, text);
    co_return optionalText(answer.value);
}

void DialogPrompts::setFileChooser(FileChooser *chooser, const LocaleSettings *locale)
{
    m_chooser = chooser;
    m_locale = locale;
}

FileChooser *DialogPrompts::availableChooser() const
{
    return m_chooser && m_locale && m_chooser->isAvailable() ? m_chooser.data() : nullptr;
}

QList<FileChooser::Filter> DialogPrompts::chooserFilters(const QStringList &extensions) const
{
    const Translations &texts = m_locale->translations();
    QStringList globs;
    for (const QString &extension : extensions)
        globs.append(u"*."_s + extension);
    return { { texts.import_.fileFilter, globs }, { texts.common.allFiles, { u"*"_s } } };
}

QCoro::Task<std::optional<QString>> DialogPrompts::chooseFileToOpen(const QStringList &extensions)
{
    if (FileChooser *const chooser = availableChooser()) {
        FileChooser::Request request;
        request.title = m_locale->translations().import_.title;
        request.filters = chooserFilters(extensions);
        co_return co_await chooser->choose(std::move(request));
    }
    const Answer answer = co_await ask(&DialogPrompts::openFileRequested, extensions);
    co_return optionalText(answer.value);
}

QCoro::Task<std::optional<QString>> DialogPrompts::chooseFileToSave(
    const QString &title, const QString &suggestedName, const QStringList &extensions)
{
    if (FileChooser *const chooser = availableChooser()) {
        const QFileInfo suggested(suggestedFileUrl(suggestedName).toLocalFile());
        FileChooser::Request request;
        request.save = true;
        request.title = title;
        request.acceptLabel = m_locale->translations().common.save;
        request.fileName = suggested.fileName();
        request.folder = suggested.absolutePath();
        request.filters = chooserFilters(extensions);
        co_return co_await chooser->choose(std::move(request));
    }
    const Answer answer
        = co_await ask(&DialogPrompts::saveFileRequested, title, suggestedName, extensions);
    if (!answer.failure.isEmpty())
        throw std::runtime_error(answer.failure.toStdString());
    co_return optionalText(answer.value);
}

QCoro::Task<> DialogPrompts::showExportDialog(ExportModel *dialog)
{
    if (!isAnswerable(QMetaMethod::fromSignal(&DialogPrompts::exportDialogRequested)))
        co_return;
    // Handed to QML, which must not collect it.
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    Q_EMIT exportDialogRequested(dialog);
    if (dialog->isOpen())
        co_await qCoro(dialog, &ExportModel::closed);
}

int DialogPrompts::maxEditedTextLength()
{
    return int(ListExchange::maxEditedTextLength);
}

QString DialogPrompts::clipboardText()
{
    const QClipboard *const clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void DialogPrompts::answer(int id, const QVariant &value)
{
    deliver(id, { value, {} });
}

void DialogPrompts::answerWithFile(int id, const QUrl &url, const QUrl &folder)
{
    const QString path = localPath(url, folder);
    qCDebug(lcPrompts) << "file dialog answered" << url << "in" << folder << "->" << path;
    answer(id, path.isEmpty() ? QVariant() : QVariant(path));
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
    if (path.isEmpty())
        return {};
    const QString base = folder.isLocalFile() ? folder.toLocalFile() : QString();
    // A whole path or one from "~" typed after the folder stands as typed.
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    if (!base.isEmpty() && path.startsWith(prefix)) {
        const QString typed = path.mid(prefix.size());
        if (typed.startsWith(u'~') || typed.startsWith(u'/'))
            return typed;
    }
    if (path.startsWith(u'~') || QDir::isAbsolutePath(path))
        return path;
    return QDir::cleanPath(
        QDir(base.isEmpty() ? ExportModel::suggestedFolder() : base).absoluteFilePath(path));
}

QUrl DialogPrompts::suggestedFileUrl(const QString &name)
{
    if (QDir::isAbsolutePath(name))
        return QUrl::fromLocalFile(name);
    return QUrl::fromLocalFile(QDir(ExportModel::suggestedFolder()).filePath(name));
}

QUrl DialogPrompts::suggestedFolderUrl()
{
    return QUrl::fromLocalFile(ExportModel::suggestedFolder());
}

QUrl DialogPrompts::folderOf(const QUrl &file)
{
    return QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
}

void DialogPrompts::fail(int id, const QString &description)
{
    deliver(id, { {}, description.isEmpty() ? u"The dialog failed"_s : description });
}

void DialogPrompts::deliver(int id, Answer answer)
{
    if (!m_pending.remove(id))
        return;
    m_answers.insert(id, std::move(answer));
    // The question resumes from the event loop, not inside the screen's call.
    if (const std::coroutine_handle<> waiting = m_waiting.take(id))
        QMetaObject::invokeMethod(
            this, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
}
