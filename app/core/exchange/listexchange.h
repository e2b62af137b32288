#pragma once

#include "result.h"
#include "timerlist.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <deque>
#include <vector>

class Clipboard;
class CurrentList;
class Prompts;
class SavedState;

// Why an import failed: what the user is shown, in the user's language, and
// the line the log gets, in English.
struct ImportFailure
{
    QString message;
    QString logText;
};

// Export and import of the current list: share text, share link and file
// out; a file, pasted text or a list that arrived from outside in.
class ListExchange : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListExchange)

public:
    // Files larger than this are refused without reading them.
    static constexpr qint64 maxImportFileSize = 16 * 1024 * 1024;
    // Pasted text longer than this is read at once rather than shown in the
    // text field (laying it out would stall the window), and is not offered
    // again for correction.
    static constexpr qsizetype maxEditedTextLength = 64 * 1024;

    ListExchange(CurrentList &host, SavedState &savedState, Prompts &prompts, Clipboard &clipboard,
        QObject *parent = nullptr);

    // {"listName", "timers"} with one timer entry per row.
    [[nodiscard]] static nlohmann::ordered_json exportPayload(
        const QString &listName, const std::vector<TimerEntry> &entries);
    // https://<share host>/rudozu?data=<the share text, URI-component encoded>
    [[nodiscard]] static QString shareLink(const QString &shareText);
    // Keeps A-Z a-z 0-9 - _ . ! ~ * ' ( ) and writes every other byte of the
    // UTF-8 form as %XX (uppercase hexadecimal).
    [[nodiscard]] static QString encodeUriComponent(const QString &text);

    // Builds the share text and link of the current list and shows them in
    // the export dialog until it closes.
    QCoro::Task<> handleExport();

    // Asks for the source (file or pasted text), reads the list from it and
    // imports it; every failure ends in one message.
    QCoro::Task<> handleImport();

    // Makes an export payload the current list: asks before replacing a list
    // of the same name, keeps the current list in the history, replaces the
    // rows and says "Timer list loaded". True when the list was replaced,
    // false when the user kept the present one or the screen went away.
    // Fails when the payload has no text "listName" or no array "timers" (or
    // one longer than a list may be), before anything is asked or changed.
    QCoro::Task<Result<bool, ImportFailure>> importTimerList(nlohmann::ordered_json payload);

    // A list that arrived from outside (a link). Lists that arrive before the
    // saved state has been loaded wait for it; all are imported one after
    // another, in order. Failures are only logged.
    void receiveList(nlohmann::ordered_json payload);

    // A file's content: a plain JSON object, or else a share text with only
    // blanks and line ends around it. Fails with "Cannot open file"
    // otherwise.
    static Result<nlohmann::ordered_json> readImportFile(const QString &path);
    // Text as pasted onto the main screen (see PastedList): one share text or
    // share link, blanks around it ignored. Fails with "Cannot read text"
    // otherwise.
    static Result<nlohmann::ordered_json> readImportText(const QString &text);

private:
    QCoro::Task<> importReceivedLists();

    CurrentList &m_host;
    SavedState &m_savedState;
    Prompts &m_prompts;
    Clipboard &m_clipboard;
    std::deque<nlohmann::ordered_json> m_received;
    bool m_importingReceived = false;
};
