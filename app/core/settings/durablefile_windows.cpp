// The durable file on Windows: paths in UTF-16 throughout, the new file
// flushed with FlushFileBuffers and then renamed over the target in one
// step, which replaces it whole or, when it fails (the target is read-only,
// or another program holds it open without sharing it), leaves it as it
// was. The rename keeps POSIX semantics where the file system has them
// (Windows 10 and later, NTFS): a program that reads the old file with the
// usual sharing keeps reading it and does not stop the save. Elsewhere
// MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) does it.

#include "durablefile.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Windows' own words for an error code, without the line break at the end.
QString errorText(DWORD error)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
            | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString text = length ? QString::fromWCharArray(buffer, int(length)).trimmed()
                          : u"error %1"_s.arg(error);
    LocalFree(buffer);
    return text;
}

// The path as Windows takes it, long ones included: "\\?\C:\...".
std::wstring nativePath(const QString &path)
{
    QString native = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (native.size() > 2 && native.at(1) == u':' && !native.startsWith(u"\\\\"))
        native.prepend(u"\\\\?\\"_s);
    return native.toStdWString();
}

// The path Windows gives back, as the rest of the program writes paths.
QString fromNativePath(const wchar_t *path)
{
    QString text = QString::fromWCharArray(path);
    if (text.startsWith(u"\\\\?\\UNC\\"_s))
        text = u"\\\\"_s + text.mid(8);
    else if (text.startsWith(u"\\\\?\\"_s))
        text = text.mid(4);
    return QDir::fromNativeSeparators(text);
}

// Closes on every path out.
class Handle
{
public:
    explicit Handle(HANDLE handle)
        : m_handle(handle)
    { }
    ~Handle()
    {
        if (valid())
            CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    [[nodiscard]] bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    [[nodiscard]] HANDLE get() const { return m_handle; }
    // Closes now and tells whether that went well.
    [[nodiscard]] bool close()
    {
        const BOOL closed = CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed != FALSE;
    }

private:
    HANDLE m_handle;
};

bool isMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
        || error == ERROR_INVALID_NAME;
}

// Where a link (a symbolic link or a junction) leads; empty when its target
// cannot be opened.
QString linkTarget(const std::wstring &link)
{
    Handle handle(CreateFileW(link.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid())
        return {};
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(
        handle.get(), buffer.data(), DWORD(buffer.size()), FILE_NAME_NORMALIZED);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(
            handle.get(), buffer.data(), DWORD(buffer.size()), FILE_NAME_NORMALIZED);
    }
    if (length == 0 || length >= buffer.size())
        return {};
    buffer.resize(length);
    return fromNativePath(buffer.c_str());
}

QString writeAll(HANDLE file, const QByteArray &data)
{
    const char *next = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qint64>(left, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr))
            return u"cannot write: "_s + errorText(GetLastError());
        if (written == 0)
            return u"cannot write: no space was taken"_s;
        next += written;
        left -= written;
    }
    return {};
}

// Renames the open new file `file`, named `temporary`, to `target`, over
// what is there when `replace`. Closes the file.
QString moveOver(Handle &file, const QString &temporary, const QString &target, bool replace)
{
    const std::wstring to = nativePath(target);
    const std::wstring from = nativePath(temporary);
    // FILE_RENAME_INFO ends in the new name, as long as it is.
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + to.size() * sizeof(wchar_t));
    auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    rename->Flags = FILE_RENAME_FLAG_POSIX_SEMANTICS | (replace ? FILE_RENAME_FLAG_REPLACE_IF_EXISTS : 0);
    rename->RootDirectory = nullptr;
    rename->FileNameLength = DWORD(to.size() * sizeof(wchar_t));
    std::copy(to.begin(), to.end(), rename->FileName);
    DWORD error = ERROR_SUCCESS;
    // FileRenameInfoEx (Windows 10 1607), which MinGW names only for a newer
    // target.
    constexpr auto renameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    if (SetFileInformationByHandle(file.get(), renameInfoEx, rename, DWORD(buffer.size())))
        return file.close() ? QString() : u"cannot close %1: %2"_s.arg(target, errorText(GetLastError()));
    error = GetLastError();
    (void)file.close();
    // Without POSIX semantics (an older Windows, FAT, a network share).
    if (error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED
        || error == ERROR_INVALID_FUNCTION) {
        const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
        if (MoveFileExW(from.c_str(), to.c_str(), flags))
            return {};
        error = GetLastError();
    }
    DeleteFileW(from.c_str());
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
        || (error == ERROR_ACCESS_DENIED && replace
            && !(GetFileAttributesW(to.c_str()) & FILE_ATTRIBUTE_READONLY)))
        return u"cannot replace %1: another program has it open"_s.arg(target);
    return u"cannot %1 %2: %3"_s.arg(replace ? u"replace"_s : u"create"_s, target,
        errorText(error));
}

// Writes `data` to a new file beside `target`, flushes it to the disk and
// renames it to `target` (over what is there when `replace`).
QString writeAndMove(const QString &target, const QByteArray &data, bool replace)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = DurableFile::siblingName(target);
        const std::wstring native = nativePath(name);
        Handle file(CreateFileW(native.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return u"cannot create a file beside %1: %2"_s.arg(target, errorText(error));
        }
        QString failure = writeAll(file.get(), data);
        if (failure.isEmpty() && !FlushFileBuffers(file.get()))
            failure = u"cannot flush it to the disk: "_s + errorText(GetLastError());
        if (!failure.isEmpty()) {
            (void)file.close();
            DeleteFileW(native.c_str());
            return failure;
        }
        return moveOver(file, name, target, replace);
    }
    return u"cannot create a file beside %1: every name tried is taken"_s.arg(target);
}

} // namespace

namespace DurableFile {

Target resolve(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const std::wstring native = nativePath(absolute);
    WIN32_FILE_ATTRIBUTE_DATA data {};
    if (!GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        if (isMissing(error))
            return { Target::Kind::Missing, absolute, {} };
        return { Target::Kind::Unreachable, absolute, errorText(error) };
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // The file a link leads to is the one replaced; a link that leads
        // nowhere is replaced itself.
        const QString target = linkTarget(native);
        if (target.isEmpty())
            return { Target::Kind::Missing, absolute, {} };
        if (target.compare(absolute, Qt::CaseInsensitive) != 0)
            return resolve(target);
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return { Target::Kind::NotRegular, absolute, u"a folder"_s };
    return { Target::Kind::Regular, absolute, {} };
}

ReadResult read(const QString &path, qint64 maxSize)
{
    const Target target = resolve(path);
    if (std::optional<ReadResult> refused = refusal(target))
        return *refused;
    // Others may go on reading, writing or replacing it meanwhile.
    Handle file(CreateFileW(nativePath(target.path).c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (isMissing(error))
            return { ReadResult::Kind::Missing, {}, {} };
        if (error == ERROR_SHARING_VIOLATION)
            return { ReadResult::Kind::Unreadable, {}, u"another program has it open"_s };
        return { ReadResult::Kind::Unreadable, {}, errorText(error) };
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return { ReadResult::Kind::NotRegular, {}, target.path + u" is a device"_s };
    LARGE_INTEGER size {};
    if (!GetFileSizeEx(file.get(), &size))
        return { ReadResult::Kind::Unreadable, {}, errorText(GetLastError()) };
    return readWhole(size.QuadPart, maxSize, [&file](char *into, qint64 capacity, QString *failure) {
        DWORD got = 0;
        if (ReadFile(file.get(), into, DWORD(std::min<qint64>(capacity, 1 << 30)), &got, nullptr))
            return qint64(got);
        *failure = errorText(GetLastError());
        return qint64(-1);
    });
}

QString replace(const QString &path, const QByteArray &data)
{
    const Target target = resolve(path);
    switch (target.kind) {
    case Target::Kind::Regular: {
        const DWORD attributes = GetFileAttributesW(nativePath(target.path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return target.path + u" is read-only, not replaced"_s;
        break;
    }
    case Target::Kind::Missing: {
        // The first save makes the folder, as for any new configuration.
        const QString folder = QFileInfo(target.path).absolutePath();
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            return u"cannot create the folder "_s + folder;
        break;
    }
    case Target::Kind::NotRegular:
        return target.path + u" is "_s + target.reason + u", not replaced"_s;
    case Target::Kind::Unreachable:
        return u"cannot reach %1: %2"_s.arg(target.path, target.reason);
    }
    return writeAndMove(target.path, data, true);
}

bool hardLink(const QString &existing, const QString &link)
{
    return CreateHardLinkW(nativePath(link).c_str(), nativePath(existing).c_str(), nullptr)
        != FALSE;
}

QString create(const QString &path, const QByteArray &data)
{
    // Without replacing, the rename fails when the name is taken.
    return writeAndMove(path, data, false);
}

} // namespace DurableFile
