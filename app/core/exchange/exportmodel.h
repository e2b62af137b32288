#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

class Clipboard;
class Prompts;

// What the export dialog shows and does: the share link (drawn as a QR code
// when it is short enough), the share text, Copy, Copy Link and Save to File. The three
// texts are fixed when the dialog opens. What the actions tell while the
// dialog is open ("Copied to clipboard", why a save failed) is its own
// `message`, shown in the dialog, above its shade; what a save that went
// through tells comes after the dialog has closed, through the message sink
// of the main screen.
class ExportModel : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportModel)
    Q_PROPERTY(QString shareLink READ shareLink CONSTANT FINAL)
    Q_PROPERTY(QString listName READ listName CONSTANT FINAL)
    Q_PROPERTY(QString shareText READ shareText CONSTANT FINAL)
    Q_PROPERTY(bool showsQrArea READ showsQrArea CONSTANT FINAL)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY closed FINAL)
    // The last thing an action told; empty until one has.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged FINAL)
    // The message says that something failed.
    Q_PROPERTY(bool messageIsFailure READ messageIsFailure NOTIFY messageChanged FINAL)

public:
    // Links longer than this get no QR area at all.
    static constexpr qsizetype maxQrLinkLength = 3927;

    using MessageSink = std::function<void(const QString &text)>;

    // The messages and the file dialog's title speak the language of the
    // catalogue installed at the moment they are shown.
    ExportModel(QString shareLink, QString listName, QString shareText, Clipboard &clipboard,
        Prompts &prompts, MessageSink showMessage, QObject *parent = nullptr);

    [[nodiscard]] QString shareLink() const { return m_shareLink; }
    [[nodiscard]] QString listName() const { return m_listName; }
    [[nodiscard]] QString shareText() const { return m_shareText; }
    [[nodiscard]] bool showsQrArea() const { return m_shareLink.size() <= maxQrLinkLength; }
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] bool messageIsFailure() const { return m_messageIsFailure; }

    // "rudozu_" + the list name with < > : " / \ | ? * replaced by "_" + ".txt".
    [[nodiscard]] static QString suggestedFileName(const QString &listName);
    // Where the save dialog starts: the user's documents folder when it
    // exists, else the home folder.
    [[nodiscard]] static QString suggestedFolder();
    // The file that a name typed into a save dialog stands for: blanks around
    // it dropped, "~" at its start the home folder, a relative name taken in
    // `folder`, and "." + `extension` added to a name without one (an
    // extension has a letter: "Tea 2.5" gets one, "list.json" does not).
    [[nodiscard]] static QString savePath(
        const QString &typed, const QString &folder, const QString &extension);
    // Writes `text` to `path` completely or not at all (a file already there
    // stays as it was on failure). Empty on success, else what the user is
    // told, saying why.
    [[nodiscard]] static QString writeTextFile(const QString &path, const QString &text);
    // The message for a write of `path` that failed with the system's error
    // `errorCode` (0 when unknown); the folder is looked at to tell why.
    [[nodiscard]] static QString writeFailure(const QString &path, int errorCode);

    // Puts the share text on the clipboard; the dialog stays open.
    Q_INVOKABLE void copy();
    // Puts the share link on the clipboard; the dialog stays open.
    Q_INVOKABLE void copyLink();
    // Asks for a path and writes the share text there (see savePath()).
    // Closes the dialog once the file is written; a cancelled dialog changes
    // nothing; a failure is the dialog's message and the dialog stays open.
    Q_INVOKABLE void saveToFile() { saveToFileTask(); }
    QCoro::Task<> saveToFileTask();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void closed();
    // Each time an action tells something, also the same as the last time,
    // so that the view can show it anew.
    void messageChanged();

private:
    // While the dialog is open.
    void tell(const QString &text, bool failure);

    QString m_shareLink;
    QString m_listName;
    QString m_shareText;
    Clipboard &m_clipboard;
    Prompts &m_prompts;
    MessageSink m_showMessage;
    // The file of the last save that failed.
    QString m_triedPath;
    QString m_message;
    bool m_messageIsFailure = false;
    bool m_open = true;
};
