/*
 * Runs Windows' open or save dialog and returns the chosen path with forward slashes, or nothing
 * when the user cancels. choose waits for one turn of the event loop, finds the owner window and
 * calls runDialog, which sets up a COM dialog object, blocks in Show and reads the result. A
 * checked call that fails throws std::runtime_error, which the coroutine passes on to whoever
 * awaits it.
 */
#include "win32filechooser.h"

#include <QCoroSignal>
#include <QDir>
#include <QTimer>
#include <QWindow>

#include <windows.h>

#include <shobjidl.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Releases a COM interface on every path out.
template<typename Interface>
class ComPointer
{
public:
    ComPointer() = default;
    ~ComPointer()
    {
        if (m_pointer)
            m_pointer->Release();
    }
    ComPointer(const ComPointer &) = delete;
    ComPointer &operator=(const ComPointer &) = delete;

    Interface *operator->() const { return m_pointer; }
    [[nodiscard]] Interface *get() const { return m_pointer; }
    // Hands out the slot without releasing what it holds, so it is for a pointer that is still
    // empty.
    Interface **put() { return &m_pointer; }

private:
    Interface *m_pointer = nullptr;
};

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

// E_FAIL from GetOptions reads "the file dialog failed: GetOptions (0x80004005)"; the unsigned
// cast keeps the number from printing as negative.
void check(HRESULT result, const char *what)
{
    if (FAILED(result))
        throw std::runtime_error(std::string("the file dialog failed: ") + what + " (0x"
            + QByteArray::number(quint32(result), 16).toStdString() + ")");
}

std::optional<QString> runDialog(const FileChooser::Request &request, HWND owner)
{
    ComPointer<IFileDialog> dialog;
    check(CoCreateInstance(request.save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr,
              CLSCTX_INPROC_SERVER, IID_IFileDialog, reinterpret_cast<void **>(dialog.put())),
        "CoCreateInstance");

    FILEOPENDIALOGOPTIONS options = 0;
    check(dialog->GetOptions(&options), "GetOptions");
    // Added to the dialog's defaults, read just before. FOS_NOCHANGEDIR keeps browsing from
    // changing the process's working directory.
    options |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR;
    options |= request.save ? FOS_OVERWRITEPROMPT : FOS_FILEMUSTEXIST;
    check(dialog->SetOptions(options), "SetOptions");

    if (!request.title.isEmpty())
        check(dialog->SetTitle(wide(request.title).c_str()), "SetTitle");
    if (!request.acceptLabel.isEmpty())
        check(dialog->SetOkButtonLabel(wide(request.acceptLabel).c_str()), "SetOkButtonLabel");

    // The names and patterns stay alive until Show returns.
    std::vector<std::wstring> texts;
    // `specs` keeps c_str() pointers into these strings, so the vector must not reallocate while
    // it fills: moving a short string moves its characters too. Three filters reserve six strings.
    texts.reserve(request.filters.size() * 2);
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const FileChooser::Filter &filter : request.filters) {
        texts.push_back(wide(filter.name));
        texts.push_back(wide(filter.globs.join(u';')));
        specs.push_back({ texts[texts.size() - 2].c_str(), texts.back().c_str() });
    }
    if (!specs.empty()) {
        check(dialog->SetFileTypes(UINT(specs.size()), specs.data()), "SetFileTypes");
        // File types count from 1, so this picks the first filter.
        check(dialog->SetFileTypeIndex(1), "SetFileTypeIndex");
        // "*.txt" gives the extension "txt". A first filter without globs gives an empty string
        // here and sets none.
        const QString firstGlob = request.filters.first().globs.value(0);
        if (request.save && firstGlob.startsWith(u"*.") && firstGlob.size() > 2)
            check(dialog->SetDefaultExtension(wide(firstGlob.mid(2)).c_str()),
                "SetDefaultExtension");
    }
    if (!request.fileName.isEmpty())
        check(dialog->SetFileName(wide(request.fileName).c_str()), "SetFileName");
    if (!request.folder.isEmpty()) {
        ComPointer<IShellItem> folder;
        // A folder that is not there leaves the dialog where Windows starts it.
        if (SUCCEEDED(SHCreateItemFromParsingName(wide(QDir::toNativeSeparators(request.folder)).c_str(),
                nullptr, IID_IShellItem, reinterpret_cast<void **>(folder.put()))))
            dialog->SetFolder(folder.get());
    }

    const HRESULT shown = dialog->Show(owner);
    // Cancelling arrives as a failed HRESULT, so it must be sorted out before check would throw.
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return std::nullopt;
    check(shown, "Show");

    ComPointer<IShellItem> result;
    check(dialog->GetResult(result.put()), "GetResult");
    PWSTR path = nullptr;
    check(result->GetDisplayName(SIGDN_FILESYSPATH, &path), "GetDisplayName");
    const QString chosen = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    // GetDisplayName leaves the buffer to its caller to free; `chosen` already has its own copy.
    CoTaskMemFree(path);
    return chosen;
}

} // namespace

Win32FileChooser::Win32FileChooser(QWindow *window, QObject *parent)
    : FileChooser(parent)
    , m_window(window)
{ }

QCoro::Task<std::optional<QString>> Win32FileChooser::choose(Request request)
{
    // Not inside the handler of the click or key that asked: the dialog runs
    // its own loop until it is answered.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await qCoro(&turn, &QTimer::timeout);
    // The window may have been destroyed during the wait, in which case the dialog gets no owner.
    // GA_ROOT climbs from an embedded window to its top-level one.
    HWND owner = m_window ? GetAncestor(reinterpret_cast<HWND>(m_window->winId()), GA_ROOT) : nullptr;
    co_return runDialog(request, owner);
}
