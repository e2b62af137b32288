#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

class Clipboard;
class LocaleSettings;
class Prompts;

// What the export dialog shows and does: the share link (drawn as a QR code
// when it is short enough), the share text, Copy, Copy Link and Save to File. The three
// texts are fixed when the dialog opens.
class ExportDialogState : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportDialogState)
    Q_PROPERTY(QString shareLink READ shareLink CONSTANT FINAL)
    Q_PROPERTY(QString listName READ listName CONSTANT FINAL)
    Q_PROPERTY(QString shareText READ shareText CONSTANT FINAL)
    Q_PROPERTY(bool showsQrArea READ showsQrArea CONSTANT FINAL)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY closed FINAL)

public:
    // Links longer than this get no QR area at all.
    static constexpr qsizetype maxQrLinkLength = 3927;

    using MessageSink = std::function<void(const QString &text)>;

    // The messages and the file dialog's title speak the language of
    // `locale` at the moment they are shown.
    ExportDialogState(QString shareLink, QString listName, QString shareText, Clipboard &clipboard,
        Prompts &prompts, const LocaleSettings &locale, MessageSink showMessage,
        QObject *parent = nullptr);

    [[nodiscard]] QString shareLink() const { return m_shareLink; }
    [[nodiscard]] QString listName() const { return m_listName; }
    [[nodiscard]] QString shareText() const { return m_shareText; }
    [[nodiscard]] bool showsQrArea() const { return m_shareLink.size() <= maxQrLinkLength; }
    [[nodiscard]] bool isOpen() const { return m_open; }

    // "rudozu_" + the list name with < > : " / \ | ? * replaced by "_" + ".txt".
    [[nodiscard]] static QString suggestedFileName(const QString &listName);

    // Puts the share text on the clipboard; the dialog stays open.
    Q_INVOKABLE void copy();
    // Puts the share link on the clipboard; the dialog stays open.
    Q_INVOKABLE void copyLink();
    // Asks for a path and writes the share text there. Closes the dialog once
    // the file is written; a cancelled dialog changes nothing; a failure is
    // shown as a message and the dialog stays open.
    Q_INVOKABLE void saveToFile() { saveToFileTask(); }
    QCoro::Task<> saveToFileTask();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void closed();

private:
    QString m_shareLink;
    QString m_listName;
    QString m_shareText;
    Clipboard &m_clipboard;
    Prompts &m_prompts;
    const LocaleSettings &m_locale;
    MessageSink m_showMessage;
    bool m_open = true;
};
