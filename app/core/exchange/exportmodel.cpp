#include "exportmodel.h"

#include "clipboard.h"
#include "prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <string_view>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Why the last file call failed, as an errno value. Qt's files on Windows
// are Win32 handles, whose calls leave errno alone and set the thread's last
// error instead.
void clearFileError()
{
    errno = 0;
#ifdef Q_OS_WIN
    SetLastError(ERROR_SUCCESS);
#endif
}

int lastFileError()
{
#ifdef Q_OS_WIN
    switch (GetLastError()) {
    case ERROR_SUCCESS:
        return errno;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_PATH_NOT_FOUND:
        return ENOTDIR;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return EINVAL;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    default:
        return EIO;
    }
#else
    return errno;
#endif
}

} // namespace

ExportModel::ExportModel(QString shareLink, QString listName, QString shareText,
    Clipboard &clipboard, Prompts &prompts, MessageSink showMessage, QObject *parent)
    : QObject(parent)
    , m_shareLink(std::move(shareLink))
    , m_listName(std::move(listName))
    , m_shareText(std::move(shareText))
    , m_clipboard(clipboard)
    , m_prompts(prompts)
    , m_showMessage(std::move(showMessage))
{ }

QString ExportModel::suggestedFileName(const QString &listName)
{
    // Nothing that would make a file manager show another name than the
    // file has: the characters that reorder text go (a name ending in U+202E
    // "gnp.exe" would show as "...txt.exe.png"), control characters become
    // "_", as do the nine that file systems refuse. The web page names its
    // downloads the same way.
    QString name;
    name.reserve(listName.size());
    for (const QChar c : listName) {
        const char16_t u = c.unicode();
        const bool reorders = u == 0x061C || u == 0x200E || u == 0x200F
            || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        if (reorders)
            continue;
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        name += control || std::u16string_view(u"<>:\"/\\|?*").find(u) != std::u16string_view::npos
            ? QChar(u'_')
            : c;
    }
    return u"rudozu_"_s + name + u".txt"_s;
}

QString ExportModel::suggestedFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString ExportModel::savePath(const QString &typed, const QString &folder, const QString &extension)
{
    QString name = typed.trimmed();
    if (name == u'~')
        name = QDir::homePath();
    else if (name.startsWith("~/"_L1))
        name = QDir::homePath() + name.mid(1);
    QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    // A folder keeps its path, so that saving tells that a folder has it.
    const QFileInfo info(path);
    if (extension.isEmpty() || info.isDir() || info.fileName().isEmpty())
        return path;
    // An extension has a letter: "Tea 2.5" has none, "notes." an empty one.
    const QString suffix = info.suffix();
    const bool hasExtension = !suffix.isEmpty() && !info.fileName().startsWith(u'.' + suffix)
        && std::any_of(suffix.cbegin(), suffix.cend(), [](QChar c) { return c.isLetter(); });
    if (!hasExtension)
        path += (path.endsWith(u'.') ? QString() : u"."_s) + extension;
    return path;
}

// QSaveFile writes a temporary file beside `path` and renames it over the
// old one only once all of it has been written; on failure it removes it.
// Unbuffered: Qt 6.4's commit() renames the file even when writing out its
// buffer failed (a full disk left an empty file, reported as saved). The file
// is exactly the share text's bytes (ASCII): no byte-order mark, no line end.
QString ExportModel::writeTextFile(const QString &path, const QString &text)
{
    if (QFileInfo(path).isDir())
        return writeFailure(path, EISDIR);
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    clearFileError();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return writeFailure(path, lastFileError());
    clearFileError();
    if (file.write(bytes) != bytes.size()) {
        const int code = lastFileError();
        file.cancelWriting();
        return writeFailure(path, code);
    }
    clearFileError();
    if (!file.commit() || file.error() != QFileDevice::NoError)
        return writeFailure(path, lastFileError());
    return {};
}

QString ExportModel::writeFailure(const QString &path, int errorCode)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (errorCode == EISDIR || info.isDir())
        return tr("Cannot save \"%1\": a folder has this name", "export.error.isFolder").arg(shown);
#ifdef EDQUOT
    if (errorCode == EDQUOT)
        errorCode = ENOSPC;
#endif
    if (errorCode == ENOSPC)
        return tr("Cannot save \"%1\": the disk is full", "export.error.diskFull").arg(shown);
    if (!folder.exists() || errorCode == ENOTDIR)
        return tr("Cannot save \"%1\": the folder does not exist", "export.error.noFolder")
            .arg(shown);
    if (errorCode == ENAMETOOLONG || errorCode == EINVAL || errorCode == EILSEQ)
        return tr(
            "Cannot save \"%1\": the file system does not accept this name", "export.error.badName")
            .arg(shown);
    if (errorCode == EACCES || errorCode == EPERM || errorCode == EROFS || !folder.isWritable())
        return tr(
            "Cannot save \"%1\": you may not write in this folder", "export.error.noPermission")
            .arg(shown);
    return tr("Cannot save \"%1\": the file could not be written", "export.error.other").arg(shown);
}

void ExportModel::tell(const QString &text, bool failure)
{
    if (!m_open)
        return;
    m_message = text;
    m_messageIsFailure = failure;
    Q_EMIT messageChanged();
}

void ExportModel::copy()
{
    m_clipboard.setText(m_shareText);
    tell(tr("Copied to clipboard", "messages.copied"), false);
}

void ExportModel::copyLink()
{
    m_clipboard.setText(m_shareLink);
    tell(tr("Link copied", "messages.linkCopied"), false);
}

QCoro::Task<> ExportModel::saveToFileTask()
{
    const QPointer<ExportModel> self(this);
    std::optional<QString> path;
    QString failure;
    const QString folder = suggestedFolder();
    try {
        // Named: g++ 12 cannot keep a braced list in a coroutine frame.
        const QStringList extensions(u"txt"_s);
        // After a failure the name tried is offered again, to be corrected.
        const QString suggested
            = m_triedPath.isEmpty() ? suggestedFileName(m_listName) : m_triedPath;
        path = co_await m_prompts.chooseFileToSave(
            tr("Save to File", "common.saveToFile"), suggested, extensions);
    } catch (const std::exception &) {
        // The dialog's own description is for the log, not for the user.
        failure = tr("The file dialog could not be shown", "export.error.dialogFailed");
    }
    if (!self)
        co_return;
    // An empty name saves nothing, as a cancelled dialog.
    if (path && path->trimmed().isEmpty())
        path.reset();
    if (failure.isEmpty() && path) {
        const QString target = savePath(*path, folder, u"txt"_s);
        // The file dialog asked about replacing the name chosen, not about
        // the name that got its extension here.
        const QString name = QFileInfo(target).fileName();
        if (QFileInfo(*path).fileName() != name && QFileInfo::exists(target)) {
            const bool replace = co_await m_prompts.confirm(
                tr("Replace \"%1\"?", "dialog.replace.title").arg(name),
                tr("A file with this name already exists. Do you want to replace it?",
                    "dialog.replace.content"));
            if (!self || !replace)
                co_return;
        }
        failure = writeTextFile(target, m_shareText);
        // In a folder that is not there, the name alone.
        const QFileInfo tried(target);
        m_triedPath = tried.dir().exists() ? target : tried.fileName();
    }
    if (!failure.isEmpty()) {
        // Shown in the dialog, which stays open for another try.
        tell(failure, true);
        co_return;
    }
    if (!path || !m_open)
        co_return;
    // Whoever waited for the dialog may delete it as soon as it closes.
    const MessageSink showMessage = m_showMessage;
    close();
    showMessage(tr("Saved to file", "messages.saved"));
}

void ExportModel::close()
{
    if (!m_open)
        return;
    m_open = false;
    Q_EMIT closed();
}
