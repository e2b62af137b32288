#pragma once

#include "exportmodel.h"
#include "filechooser.h"
#include "prompts.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariant>

#include <QtQml/qqmlregistration.h>
#include <coroutine>

class LocaleSettings;

// The list flows' questions handed to the screens. Each question is a signal
// with a request id; the screen shows its dialog and answers with that id:
//
//   confirmRequested          answer(id, true) for OK, answer(id, false) otherwise
//   importSourceRequested     answer(id, "file" | "text"), answer(id, null) for none
//   importTextRequested       (the text to start from) answer(id, text),
//                             answer(id, null) when cancelled
//   openFileRequested         answer(id, path), answer(id, null) when cancelled
//   saveFileRequested         answer(id, path), answer(id, null) when cancelled,
//                             fail(id, description) when the dialog failed
//   exportDialogRequested     the dialog binds to the ExportModel and
//                             calls its close() when it closes
//
// Where the desktop has a file chooser of its own (setFileChooser()), the
// file questions go to it instead and no signal is sent.
//
// Every question has a dialog on the screen. One that nothing listens to is a
// fault of the program: it is logged as a warning, naming the question, and
// dismissed. An id answers once; later answers with it are ignored.
class DialogPrompts : public QObject, public Prompts
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application root")
    Q_DISABLE_COPY_MOVE(DialogPrompts)
    // Longer pasted text answers the text question at once.
    Q_PROPERTY(int maxEditedTextLength READ maxEditedTextLength CONSTANT FINAL)

public:
    explicit DialogPrompts(QObject *parent = nullptr);

    QCoro::Task<bool> confirm(const QString &title, const QString &content) override;
    QCoro::Task<std::optional<ImportSource>> chooseImportSource() override;
    QCoro::Task<std::optional<QString>> enterImportText(const QString &text) override;
    QCoro::Task<std::optional<QString>> chooseFileToOpen(const QStringList &extensions) override;
    QCoro::Task<std::optional<QString>> chooseFileToSave(
        const QString &title, const QString &suggestedName, const QStringList &extensions) override;
    QCoro::Task<> showExportDialog(ExportModel *dialog) override;

    [[nodiscard]] static int maxEditedTextLength();
    // The clipboard's text, as a paste would insert it.
    [[nodiscard]] Q_INVOKABLE static QString clipboardText();

    Q_INVOKABLE void answer(int id, const QVariant &value);
    // A file dialog's answer: the local path of `url`, or none for an empty
    // one. A relative `url` (a name typed into the dialog) is taken in the
    // dialog's folder `folder`; what was typed as a whole path or from "~"
    // comes back as typed, for the caller to expand.
    Q_INVOKABLE void answerWithFile(int id, const QUrl &url, const QUrl &folder = {});
    // The local path that a file dialog's answer stands for; empty for none.
    [[nodiscard]] static QString localPath(const QUrl &url, const QUrl &folder);
    Q_INVOKABLE void fail(int id, const QString &description);
    // Where the save dialog starts: `name` in the suggested folder (the
    // documents folder if it exists, else home); a whole path as it is.
    [[nodiscard]] Q_INVOKABLE static QUrl suggestedFileUrl(const QString &name);

    // The desktop's file chooser, used for the file questions while it is
    // available; its titles and filters speak the language of `locale`.
    // Both outlive the prompts.
    void setFileChooser(FileChooser *chooser, const LocaleSettings *locale);
    // Where the open dialog starts: the suggested folder.
    [[nodiscard]] Q_INVOKABLE static QUrl suggestedFolderUrl();
    // The folder of a file's URL.
    [[nodiscard]] Q_INVOKABLE static QUrl folderOf(const QUrl &file);

Q_SIGNALS:
    void confirmRequested(int id, const QString &title, const QString &content);
    void importSourceRequested(int id);
    void importTextRequested(int id, const QString &text);
    void openFileRequested(int id, const QStringList &extensions);
    void saveFileRequested(
        int id, const QString &title, const QString &suggestedName, const QStringList &extensions);
    void exportDialogRequested(ExportModel *dialog);

private:
    struct Answer
    {
        QVariant value;
        QString failure;
    };

    // Announces a question through `request` unless nobody listens, and waits
    // for its answer; a question nobody listens to gets an empty answer.
    template<typename Signal, typename... Args>
    QCoro::Task<Answer> ask(Signal request, Args... args);
    // Whether a screen listens to `request`; a warning names the question if not.
    [[nodiscard]] bool isAnswerable(const QMetaMethod &request) const;
    // Suspends until the answer to `id` is there.
    struct AnswerAwaiter;
    // A text answer, or nothing for null.
    static std::optional<QString> optionalText(const QVariant &value);
    void deliver(int id, Answer answer);

    // The desktop's chooser, if it is there now.
    [[nodiscard]] FileChooser *availableChooser() const;
    // The chooser's filters for files with `extensions` (without dot).
    [[nodiscard]] QList<FileChooser::Filter> chooserFilters(const QStringList &extensions) const;

    QPointer<FileChooser> m_chooser;
    const LocaleSettings *m_locale = nullptr;
    int m_lastId = 0;
    QSet<int> m_pending;
    QHash<int, Answer> m_answers;
    QHash<int, std::coroutine_handle<>> m_waiting;
};
