#include "exportdialogstate.h"

#include "clipboard.h"
#include "localesettings.h"
#include "prompts.h"
#include "translations.h"

#include <QPointer>
#include <QSaveFile>
#include <QStringList>

#include <exception>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// The file is exactly the share text's bytes (ASCII): no byte-order mark,
// no line end. QSaveFile replaces any file at the path only once all of it
// has been written.
QString writeTextFile(const QString &path, const QString &text)
{
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return u"Cannot write %1: %2"_s.arg(path, file.errorString());
    return {};
}

} // namespace

ExportDialogState::ExportDialogState(QString shareLink, QString listName, QString shareText,
    Clipboard &clipboard, Prompts &prompts, const LocaleSettings &locale, MessageSink showMessage,
    QObject *parent)
    : QObject(parent)
    , m_shareLink(std::move(shareLink))
    , m_listName(std::move(listName))
    , m_shareText(std::move(shareText))
    , m_clipboard(clipboard)
    , m_prompts(prompts)
    , m_locale(locale)
    , m_showMessage(std::move(showMessage))
{ }

QString ExportDialogState::suggestedFileName(const QString &listName)
{
    QString name = listName;
    for (const char16_t c : std::u16string_view(u"<>:\"/\\|?*"))
        name.replace(QChar(c), u'_');
    return u"rudozu_"_s + name + u".txt"_s;
}

void ExportDialogState::copy()
{
    m_clipboard.setText(m_shareText);
    if (m_open)
        m_showMessage(m_locale.translations().messages.copied);
}

void ExportDialogState::copyLink()
{
    m_clipboard.setText(m_shareLink);
    if (m_open)
        m_showMessage(m_locale.translations().messages.linkCopied);
}

QCoro::Task<> ExportDialogState::saveToFileTask()
{
    const QPointer<ExportDialogState> self(this);
    std::optional<QString> path;
    QString failure;
    try {
        // Named: g++ 12 cannot keep a braced list in a coroutine frame.
        const QStringList extensions(u"txt"_s);
        path = co_await m_prompts.chooseFileToSave(
            m_locale.translations().common.saveToFile, suggestedFileName(m_listName), extensions);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (failure.isEmpty() && path)
        failure = writeTextFile(*path, m_shareText);
    if (!failure.isEmpty()) {
        // Shown over the dialog, which stays open for another try.
        if (m_open)
            m_showMessage(failure.remove(u"Exception: "_s));
        co_return;
    }
    if (!path || !m_open)
        co_return;
    // Whoever waited for the dialog may delete it as soon as it closes.
    const MessageSink showMessage = m_showMessage;
    close();
    showMessage(m_locale.translations().messages.saved);
}

void ExportDialogState::close()
{
    if (!m_open)
        return;
    m_open = false;
    Q_EMIT closed();
}
