#include "listexchange.h"

#include "clipboard.h"
#include "currentlist.h"
#include "exportmodel.h"
#include "pastedlist.h"
#include "prompts.h"
#include "savedstate.h"
#include "sharetext.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(lcExchange, "rudozu.exchange", QtInfoMsg)

namespace {

// A JSON text that must be an object, nested no deeper than the share text
// may be: dumping, copying and comparing JSON recurse.
std::optional<Json> parseJsonObject(const QByteArray &utf8)
{
    const auto limitDepth = [](int depth, Json::parse_event_t event, Json &) {
        if ((event == Json::parse_event_t::object_start
                || event == Json::parse_event_t::array_start)
            && depth >= ShareText::maxNestingDepth)
            throw std::runtime_error("JSON nested too deeply");
        return true;
    };
    try {
        Json value = Json::parse(utf8.cbegin(), utf8.cend(), limitDepth);
        if (value.is_object())
            return value;
    } catch (const std::exception &) { }
    return std::nullopt;
}

// The share text and link of the list could not be made or shown.
QString cannotShareMessage()
{
    return ListExchange::tr(
        "Cannot create the text of this timer list", "export.error.cannotShare");
}

} // namespace

ListExchange::ListExchange(CurrentList &host, SavedState &savedState, Prompts &prompts,
    Clipboard &clipboard, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_savedState(savedState)
    , m_prompts(prompts)
    , m_clipboard(clipboard)
{
    connect(&savedState, &SavedState::loadFinished, this, [this] {
        if (!m_received.empty() && !m_importingReceived)
            importReceivedLists();
    });
}

Json ListExchange::exportPayload(const QString &listName, const std::vector<TimerEntry> &entries)
{
    Json timers = Json::array();
    for (const TimerEntry &entry : entries)
        timers.push_back(entry.toJson());
    Json payload = Json::object();
    payload["listName"] = listName.toStdString();
    payload["timers"] = std::move(timers);
    return payload;
}

QString ListExchange::shareLink(const QString &shareText)
{
    return u"https://"_s + QStringLiteral(RUDOZU_SHARE_HOST) + u"/rudozu?data="_s
        + encodeUriComponent(shareText);
}

QString ListExchange::encodeUriComponent(const QString &text)
{
    // toPercentEncoding keeps the unreserved characters (letters, digits,
    // - . _ ~) and writes uppercase hexadecimal.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!*'()"));
}

QCoro::Task<> ListExchange::handleExport()
{
    const QPointer<ListExchange> self(this);
    QString listName;
    QString shareText;
    QString link;
    try {
        listName = m_host.listName();
        Result<QString, CodecError> encoded
            = ShareText::encode(exportPayload(listName, m_host.timerEntries()));
        if (!encoded) {
            qCWarning(lcExchange).noquote()
                << u"Cannot make the share text: "_s + encoded.error().message();
            m_host.showMessage(cannotShareMessage());
            co_return;
        }
        shareText = std::move(encoded).value();
        link = shareLink(shareText);
    } catch (const std::exception &e) {
        qCWarning(lcExchange) << "Cannot make the share text:" << e.what();
        m_host.showMessage(cannotShareMessage());
        co_return;
    }

    const auto showMessage = [self](const QString &text) {
        if (self)
            self->m_host.showMessage(text);
    };
    // Owned by this object too, so that it goes away with the main screen.
    const QPointer<ExportModel> dialog
        = new ExportModel(link, listName, shareText, m_clipboard, m_prompts, showMessage, this);
    try {
        co_await m_prompts.showExportDialog(dialog);
    } catch (const std::exception &e) {
        qCWarning(lcExchange) << "The export dialog failed:" << e.what();
        if (self)
            showMessage(cannotShareMessage());
    }
    // Later: the dialog's view may still be closing over it.
    if (dialog)
        dialog->deleteLater();
}

QCoro::Task<> ListExchange::handleImport()
{
    // The flow ends when this object has gone while it waited.
    const QPointer<ListExchange> self(this);
    const auto gone = [&self] { return !self; };
    try {
        const std::optional<ImportSource> source = co_await m_prompts.chooseImportSource();
        if (gone() || !source)
            co_return;
        std::optional<Result<Json>> read;
        if (*source == ImportSource::File) {
            // Named: g++ 12 cannot keep a braced list in a coroutine frame.
            const QStringList extensions = QStringList() << u"txt"_s << u"json"_s;
            const std::optional<QString> path = co_await m_prompts.chooseFileToOpen(extensions);
            if (gone() || !path)
                co_return;
            read = readImportFile(*path);
        } else {
            // Text that cannot be read is offered again, to be corrected.
            QString entered;
            for (;;) {
                const std::optional<QString> text = co_await m_prompts.enterImportText(entered);
                if (gone() || !text || text->trimmed().isEmpty())
                    co_return;
                read = readImportText(*text);
                if (*read)
                    break;
                m_host.showMessage(read->error().message);
                entered = text->size() <= maxEditedTextLength ? *text : QString();
            }
        }
        if (!*read) {
            if (!gone())
                m_host.showMessage(read->error().message);
            co_return;
        }
        const Result<bool, ImportFailure> imported
            = co_await importTimerList(std::move(*read).value());
        if (!imported && !gone())
            m_host.showMessage(imported.error().message);
    } catch (const std::exception &e) {
        // Only the unforeseen (out of memory, a prompt that failed) lands
        // here; its description is for the log, not for the user.
        qCWarning(lcExchange) << "Import failed:" << e.what();
        if (!gone())
            m_host.showMessage(tr("Cannot load the timer list", "import.error.failed"));
    }
}

QCoro::Task<Result<bool, ImportFailure>> ListExchange::importTimerList(Json payload)
{
    const QPointer<ListExchange> self(this);
    const auto name = payload.find("listName");
    if (name == payload.end()) {
        co_return ImportFailure { tr("The list's \"listName\" must be a text, but it is missing",
                                      "import.error.listNameMissing"),
            uR"(The list's "listName" must be a text, but it is missing)"_s };
    }
    if (!name->is_string()) {
        const QString type = QString::fromLatin1(name->type_name());
        QString message
            = tr("The list's \"listName\" must be a text, got %1", "import.error.listNameNotText");
        // A translation may leave the type out.
        if (message.contains(u"%1"_s))
            message = message.arg(type);
        co_return ImportFailure { message,
            uR"(The list's "listName" must be a text, got )"_s + type };
    }
    const QString listName = QString::fromStdString(name->get<std::string>());
    // Checked before anything is asked or changed, so that a payload without
    // timers leaves the current list, its name and the history as they are.
    const auto timers = payload.find("timers");
    if (timers == payload.end() || !timers->is_array()
        || timers->size() > CurrentList::maxListTimers)
        co_return ImportFailure { tr("Data is corrupted", "import.error.corrupted"),
            u"Data is corrupted"_s };
    std::vector<Json> entries = std::move(timers->get_ref<Json::array_t &>());
    payload = Json();

    const bool update = listName == m_host.listName() || m_savedState.hasHistoryEntry(listName);
    if (update) {
        const bool confirmed
            = co_await m_prompts.confirm(tr("Update \"%1\"?", "dialog.update.title").arg(listName),
                tr("A timer list with the same name already exists. Do you want to update it?",
                    "dialog.update.content"));
        if (!self || !confirmed)
            co_return false;
    }
    m_savedState.replaceCurrentList([&] {
        if (update)
            m_savedState.removeHistoryEntries(listName);
        if (listName != m_host.listName())
            m_savedState.saveCurrentState();
        m_host.replaceList(listName, entries);
        m_host.showMessage(tr("Timer list loaded", "messages.loaded"));
        if (!entries.empty())
            m_savedState.saveState();
    });
    co_return true;
}

void ListExchange::receiveList(Json payload)
{
    m_received.push_back(std::move(payload));
    if (m_savedState.isLoaded() && !m_importingReceived)
        importReceivedLists();
}

QCoro::Task<> ListExchange::importReceivedLists()
{
    const QPointer<ListExchange> self(this);
    m_importingReceived = true;
    while (!m_received.empty()) {
        Json payload = std::move(m_received.front());
        m_received.pop_front();
        QString failure;
        QString message;
        try {
            const Result<bool, ImportFailure> imported
                = co_await importTimerList(std::move(payload));
            if (!imported) {
                failure = imported.error().logText;
                message = imported.error().message;
            }
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
            message = tr("Cannot load the timer list", "import.error.failed");
        }
        if (!self)
            co_return;
        if (!failure.isEmpty()) {
            qCWarning(lcExchange).noquote() << u"[Rudozu] Deep link error: "_s + failure;
            // Told in the window, as a paste's failure is: a list sent from
            // outside must not seem to do nothing.
            m_host.showMessage(message);
        }
    }
    m_importingReceived = false;
}

Result<Json> ListExchange::readImportFile(const QString &path)
{
    const Error cannotOpen { tr("Cannot open file", "import.error.cannotOpenFile") };
    // Only regular files: a pipe or a device could block or never end.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxImportFileSize)
        return cannotOpen;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotOpen;
    // As much memory as the file holds: its size, asked again of the open
    // file, is known before reading.
    const qint64 size = file.size();
    if (size > maxImportFileSize)
        return cannotOpen;
    QByteArray bytes = file.read(size);
    // A file that grew since is read on to its end, still within the limit.
    while (file.error() == QFileDevice::NoError && !file.atEnd()
        && bytes.size() <= maxImportFileSize) {
        const QByteArray more
            = file.read(std::min<qint64>(64 * 1024, maxImportFileSize + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (file.error() != QFileDevice::NoError || bytes.size() > maxImportFileSize
        || !bytes.isValidUtf8())
        return cannotOpen;

    // Blanks and line ends around the text do not count, as in pasted text.
    bytes = bytes.trimmed();
    if (std::optional<Json> object = parseJsonObject(bytes))
        return std::move(*object);
    try {
        Result<Json, CodecError> decoded = ShareText::decode(QString::fromUtf8(bytes));
        if (decoded)
            return std::move(decoded).value();
    } catch (const std::exception &) {
        // Out of memory: the file cannot be opened either.
    }
    return cannotOpen;
}

Result<Json> ListExchange::readImportText(const QString &text)
{
    return PastedList::read(text);
}
