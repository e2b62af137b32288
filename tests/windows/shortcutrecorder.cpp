// A recording stand-in for the shell's link object (CLSID_ShellLink), for
// the installer's tests: Wine's own takes a link's AppUserModelID and drops
// it, so what the installer gives its shortcut is checked here instead.
// Registered as the class's in-process server, it offers IShellLinkW,
// IPersistFile and IPropertyStore, their methods in the places Windows' own
// headers give them; it notes every call, and IPersistFile::Save writes the
// notes, one call a line in UTF-8, where the link would be. A call the
// installer has no business making is noted as unexpected.
#include <windows.h>

#include <objidl.h>
#include <propsys.h>
#include <shobjidl.h>

#include <atomic>
#include <string>

namespace {

// Serves as an in-process COM server whose link object writes down what is done to it.
// DllGetClassObject hands out the one static factory, whose CreateInstance makes a new Recorder
// for each request. Calls on the link, file and property interfaces of one Recorder add lines to
// the same string, so their order across the interfaces is kept. Save writes that string to the
// given path, so a call made after the last Save never reaches a file. Texts are converted to
// UTF-8 before they are noted.
std::string Utf8(const wchar_t *text)
{
    if (!text)
        return {};
    // The length -1 makes the size include the terminator: "abc" gives 4 and a string of 3. An
    // empty text gives 1 and a failure 0, and both end as an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

class Recorder final : public IShellLinkW, public IPersistFile, public IPropertyStore
{
public:
    // IUnknown, for all three.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override
    {
        // Each base has its own method table, so the pointer must be cast to the interface asked
        // for. IUnknown is always answered with the IShellLinkW pointer, because COM compares
        // these pointers to tell whether two interfaces belong to one object.
        if (iid == IID_IUnknown || iid == IID_IShellLinkW)
            *out = static_cast<IShellLinkW *>(this);
        else if (iid == IID_IPersistFile || iid == IID_IPersist)
            *out = static_cast<IPersistFile *>(this);
        else if (iid == IID_IPropertyStore)
            *out = static_cast<IPropertyStore *>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out is a reference of its own, which the caller gives back with
        // Release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // Kept in a local variable, because the member is gone once the object has deleted itself.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // IShellLinkW: what a shortcut to a program is made of.
    HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR path) override { return Note("SetPath", path); }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR text) override
    {
        return Note("SetArguments", text);
    }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR path) override
    {
        return Note("SetWorkingDirectory", path);
    }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR text) override
    {
        return Note("SetDescription", text);
    }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR path, int index) override
    {
        // Path and index share one line, such as "SetIconLocation C:\\a.exe,0".
        return Note("SetIconLocation", Utf8(path) + "," + std::to_string(index));
    }
    HRESULT STDMETHODCALLTYPE GetPath(LPWSTR, int, WIN32_FIND_DATAW *, DWORD) override
    {
        // The getters for paths and texts fail without filling the caller's buffer.
        return Unexpected("GetPath");
    }
    HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE *) override
    {
        return Unexpected("GetIDList");
    }
    HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE) override
    {
        return Unexpected("SetIDList");
    }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR, int) override
    {
        return Unexpected("GetDescription");
    }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR, int) override
    {
        return Unexpected("GetWorkingDirectory");
    }
    HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR, int) override
    {
        return Unexpected("GetArguments");
    }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD *) override { return Unexpected("GetHotkey"); }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD) override { return Unexpected("SetHotkey"); }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int *) override { return Unexpected("GetShowCmd"); }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int) override { return Unexpected("SetShowCmd"); }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR, int, int *) override
    {
        return Unexpected("GetIconLocation");
    }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR, DWORD) override
    {
        return Unexpected("SetRelativePath");
    }
    HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return Unexpected("Resolve"); }

    // IPersistFile: Save writes the notes.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID *clsid) override
    {
        *clsid = CLSID_ShellLink;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return Unexpected("IsDirty"); }
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR, DWORD) override { return Unexpected("Load"); }
    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR path, BOOL) override
    {
        // Noted before the file is written, so the file contains the line of its own Save.
        Note("Save", path);
        // An existing file is replaced, and nobody else can open this one until it is closed.
        HANDLE file = CreateFileW(
            path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return HRESULT_FROM_WIN32(GetLastError());
        DWORD written = 0;
        const BOOL ok = WriteFile(file, m_notes.data(), DWORD(m_notes.size()), &written, nullptr);
        CloseHandle(file);
        // A partial write fails too. The notes are not cleared, so a later Save writes the whole
        // history again.
        return ok && written == m_notes.size() ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override
    {
        return Unexpected("SaveCompleted");
    }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR *path) override
    {
        *path = nullptr;
        return Unexpected("GetCurFile");
    }

    // IPropertyStore: "SetValue {fmtid},pid vt=N text", the text of a string.
    HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) override
    {
        // A GUID in braces takes 38 characters and a terminator, so 40 is enough.
        wchar_t guid[40] = L"";
        StringFromGUID2(key.fmtid, guid, 40);
        // The type is tested first, because pwszVal shares its memory with the other kinds of
        // value and is a pointer to text only for VT_LPWSTR.
        const bool text = value.vt == VT_LPWSTR && value.pwszVal;
        // With property number 5 and the text "A", the part after the GUID reads ",5 vt=31 A".
        // Without a text the line ends in the space after the type.
        return Note("SetValue",
            Utf8(guid) + "," + std::to_string(key.pid) + " vt=" + std::to_string(value.vt) + " "
                + (text ? Utf8(value.pwszVal) : ""));
    }
    HRESULT STDMETHODCALLTYPE Commit() override { return Note("Commit"); }
    HRESULT STDMETHODCALLTYPE GetCount(DWORD *count) override
    {
        *count = 0;
        return Unexpected("GetCount");
    }
    HRESULT STDMETHODCALLTYPE GetAt(DWORD, PROPERTYKEY *) override { return Unexpected("GetAt"); }
    HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY, PROPVARIANT *) override
    {
        return Unexpected("GetValue");
    }

private:
    // One call becomes one line. The space is left out with an empty text, so a null or empty
    // argument leaves the method name alone.
    HRESULT Note(const std::string &method, const std::string &text = {})
    {
        m_notes += method + (text.empty() ? "" : " ") + text + "\n";
        return S_OK;
    }
    // Takes the wide strings of the interface methods. The converted text is a std::string, so the
    // inner call goes to the overload above and not back here.
    HRESULT Note(const std::string &method, const wchar_t *text)
    {
        return Note(method, Utf8(text));
    }
    HRESULT Unexpected(const std::string &method)
    {
        Note("unexpected " + method);
        // The caller gets a failure as well as the note, so it cannot go on as if the call had
        // worked.
        return E_NOTIMPL;
    }

    // Starts at one for the creator, which CreateInstance gives back.
    std::atomic<ULONG> m_references { 1 };
    std::string m_notes;
};

class Factory final : public IClassFactory
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override
    {
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        // No reference is counted, as the factory is a static object and its counts are constants.
        return S_OK;
    }
    // The one factory lives as long as the DLL.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID iid, void **out) override
    {
        *out = nullptr;
        // The Recorder cannot be made part of an outer object, so aggregation is refused before
        // anything is created.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto *recorder = new Recorder;
        const HRESULT result = static_cast<IShellLinkW *>(recorder)->QueryInterface(iid, out);
        // Gives back the creator's reference. If the interface was found the count goes from 1 to
        // 2 and back to 1, held by the caller; if not, it falls from 1 to 0 and the Recorder
        // deletes itself.
        static_cast<IShellLinkW *>(recorder)->Release();
        return result;
    }
    // There is no lock to count, because the DLL never agrees to be unloaded.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

} // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    DllGetClassObject(REFCLSID clsid, REFIID iid, void **out)
{
    if (clsid != CLSID_ShellLink) {
        *out = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return factory.QueryInterface(iid, out);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    // Always refuses unloading. Neither living Recorders nor factory pointers are counted, and
    // both need the DLL's code to stay in memory.
    return S_FALSE;
}
