#pragma once

#include "exportmodel.h"
#include "filechooser.h"
#include "prompts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <QtQml/qqmlregistration.h>
#include <coroutine>

class DialogPrompts;

// One question to the user, as its dialog shows it. The dialog answers with
// the call of the question's kind or with cancel(); the first answer counts
// and later ones are ignored. Once the dialog has gone it calls finish(),
// which cancels a question still unanswered, and the next question's turn
// comes.
//
//   Confirm        title, text; accept() for OK
//   ImportSource   chooseSource(Question.FromFile | Question.FromText)
//   ImportText     text (to start from); enterText(text)
//   OpenFile       extensions, folder; chooseFile(url, folder)
//   SaveFile       title, extensions, suggestedFile, folder;
//                  chooseFile(url, folder), fail(description)
//   Export         exportModel; not queued (its save question shows above
//                  it); cancel() closes the model
class Question : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Asked by DialogPrompts")
    Q_DISABLE_COPY_MOVE(Question)
    Q_PROPERTY(Kind kind READ kind CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString text READ text CONSTANT FINAL)
    Q_PROPERTY(QStringList extensions READ extensions CONSTANT FINAL)
    Q_PROPERTY(QUrl suggestedFile READ suggestedFile CONSTANT FINAL)
    Q_PROPERTY(QUrl folder READ folder CONSTANT FINAL)
    Q_PROPERTY(ExportModel *exportModel READ exportModel CONSTANT FINAL)
    Q_PROPERTY(bool answered READ isAnswered NOTIFY answeredChanged FINAL)
    // Longer pasted text answers the text question at once.
    Q_PROPERTY(int maxEditedTextLength READ maxEditedTextLength CONSTANT FINAL)

public:
    enum class Kind { Confirm, ImportSource, ImportText, OpenFile, SaveFile, Export };
    Q_ENUM(Kind)
    enum class Source { FromFile, FromText };
    Q_ENUM(Source)

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QStringList extensions() const { return m_extensions; }
    [[nodiscard]] QUrl suggestedFile() const { return m_suggestedFile; }
    [[nodiscard]] QUrl folder() const { return m_folder; }
    [[nodiscard]] ExportModel *exportModel() const { return m_export; }
    [[nodiscard]] bool isAnswered() const { return m_answered; }
    [[nodiscard]] static int maxEditedTextLength();
    // The clipboard's text, as a paste would insert it.
    [[nodiscard]] Q_INVOKABLE static QString clipboardText();

    Q_INVOKABLE void accept();
    Q_INVOKABLE void chooseSource(Question::Source source);
    Q_INVOKABLE void enterText(const QString &text);
    // A file dialog's answer: the local path of `url` (see
    // DialogPrompts::localPath()), none for an empty one.
    Q_INVOKABLE void chooseFile(const QUrl &url, const QUrl &folder = {});
    // The file that a save dialog's answer `url` (taken as by chooseFile())
    // names, as a local URL, if one is there and the save writes it as
    // named: for the dialog to ask before it is replaced. Empty when none is
    // (a folder is none), and when the save adds `extension` to the name
    // (the saver asks about that file itself).
    [[nodiscard]] Q_INVOKABLE static QUrl fileToReplace(
        const QUrl &url, const QUrl &folder = {}, const QString &extension = {});
    Q_INVOKABLE void fail(const QString &description);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void finish();

Q_SIGNALS:
    void answeredChanged();

private:
    friend class DialogPrompts;

    struct Answer
    {
        // False when cancelled or dismissed.
        bool given = false;
        QString text;
        Source source = Source::FromFile;
        QString failure;

        static Answer of(const QString &text = {}, Source source = Source::FromFile)
        {
            Answer answer;
            answer.given = true;
            answer.text = text;
            answer.source = source;
            return answer;
        }
        static Answer failed(const QString &description)
        {
            Answer answer;
            answer.failure = description;
            return answer;
        }
    };

    Question(Kind kind, int id, DialogPrompts &prompts);
    // Whether `call` answers a question of this kind; a warning names the
    // mistake if not.
    [[nodiscard]] bool takes(Kind expected, const char *call) const;
    void give(Answer answer);

    const Kind m_kind;
    const int m_id;
    DialogPrompts &m_prompts;
    QString m_title;
    QString m_text;
    QStringList m_extensions;
    QUrl m_suggestedFile;
    QUrl m_folder;
    QPointer<ExportModel> m_export;
    bool m_answered = false;
    bool m_finished = false;
};

// The list flows' questions handed to the screens, one at a time: each
// question's turn is announced with asked(); the next one waits until the
// dialog of the one before has finished it. An export dialog does not wait
// and holds up no other question.
//
// Where the desktop has a file chooser of its own (setFileChooser()), the
// file questions go to it instead and are not asked here.
//
// Every question has a dialog on the screen. One that nothing listens to is a
// fault of the program: it is logged as a warning, naming the question, and
// dismissed.
class DialogPrompts : public QObject, public Prompts
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application root")
    Q_DISABLE_COPY_MOVE(DialogPrompts)

public:
    explicit DialogPrompts(QObject *parent = nullptr);

    QCoro::Task<bool> confirm(const QString &title, const QString &content) override;
    QCoro::Task<std::optional<ImportSource>> chooseImportSource() override;
    QCoro::Task<std::optional<QString>> enterImportText(const QString &text) override;
    QCoro::Task<std::optional<QString>> chooseFileToOpen(const QStringList &extensions) override;
    QCoro::Task<std::optional<QString>> chooseFileToSave(
        const QString &title, const QString &suggestedName, const QStringList &extensions) override;
    QCoro::Task<> showExportDialog(ExportModel *dialog) override;

    // The question whose dialog shows now (export dialogs aside); null when
    // none.
    [[nodiscard]] Question *current() const { return m_current; }

    // The local path that a file dialog's answer stands for; empty for none.
    // A relative `url` (a name typed into the dialog) is taken in the
    // dialog's folder `folder`; what was typed as a whole path or from "~"
    // comes back as typed, for the caller to expand.
    [[nodiscard]] static QString localPath(const QUrl &url, const QUrl &folder);
    // Where the save dialog starts: `name` in the suggested folder (the
    // documents folder if it exists, else home); a whole path as it is.
    [[nodiscard]] static QUrl suggestedFileUrl(const QString &name);

    // The desktop's file chooser, used for the file questions while it is
    // available; it outlives the prompts.
    void setFileChooser(FileChooser *chooser);

Q_SIGNALS:
    // The turn of `question` has come: show its dialog.
    void asked(Question *question);

private:
    friend class Question;
    using Answer = Question::Answer;

    // A new question of `kind`, to be filled in and asked.
    [[nodiscard]] Question *make(Question::Kind kind);
    // Queues `question` and waits for its answer; a question nobody listens
    // to gets an empty answer at once.
    QCoro::Task<Answer> ask(Question *question);
    // Announces the first queued question unless one shows.
    void showNext();
    // Whether a screen listens; a warning names the question if not.
    [[nodiscard]] bool isAnswerable(const Question &question) const;
    // Suspends until the answer to `id` is there.
    struct AnswerAwaiter;
    void deliver(int id, Answer answer);
    // The dialog of `question` has gone.
    void finished(Question *question);

    // The desktop's chooser, if it is there now.
    [[nodiscard]] FileChooser *availableChooser() const;
    // The chooser's filters for files with `extensions` (without dot).
    [[nodiscard]] QList<FileChooser::Filter> chooserFilters(const QStringList &extensions) const;

    QPointer<FileChooser> m_chooser;
    int m_lastId = 0;
    QList<QPointer<Question>> m_queue;
    QPointer<Question> m_current;
    QSet<int> m_pending;
    QHash<int, Answer> m_answers;
    QHash<int, std::coroutine_handle<>> m_waiting;
};
