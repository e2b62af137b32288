/*
 * Shows Windows toasts through Windows Runtime interfaces declared by hand and functions looked up
 * in combase.dll at run time. Create gathers what Show needs, the notifier and the toast factory,
 * and returns null at the first step that fails. Show turns the XML into a document and the
 * document into a toast with its own click handler, then keeps one reference to the toast in the
 * map until Hide or the destructor releases it. A click arrives in ActivatedHandler, which holds
 * its own copy of the callback and so needs nothing of the notifier.
 */
#include "toastnotifier.h"

#include <eventtoken.h>
#include <inspectable.h>
#include <winstring.h>

#include <atomic>

namespace rudozu::win32 {

namespace {

// The Windows Runtime's interfaces that the toasts need, in the order of
// their methods (after IInspectable's), with their ids.
constexpr GUID iidToastNotificationManagerStatics
    = { 0x50ac103f, 0xd235, 0x4598, { 0xbb, 0xef, 0x98, 0xfe, 0x4d, 0x1a, 0x3a, 0xd4 } };
constexpr GUID iidToastNotifier
    = { 0x75927b93, 0x03f3, 0x41ec, { 0x91, 0xd3, 0x6e, 0x5b, 0xac, 0x1b, 0x38, 0xe7 } };
constexpr GUID iidToastNotificationFactory
    = { 0x04124b20, 0x82c6, 0x4229, { 0xb1, 0x09, 0xfd, 0x9e, 0xd4, 0x66, 0x2b, 0x53 } };
constexpr GUID iidToastNotification
    = { 0x997e2675, 0x059e, 0x4e60, { 0x8b, 0x06, 0x17, 0x60, 0x91, 0x7c, 0x8b, 0x80 } };
constexpr GUID iidXmlDocument
    = { 0xf7f3a506, 0x1e87, 0x42d6, { 0xbc, 0xfb, 0xb8, 0xc8, 0x09, 0xfa, 0x54, 0x94 } };
constexpr GUID iidXmlDocumentIO
    = { 0x6cd0e74e, 0xee65, 0x4489, { 0x9e, 0xbf, 0xca, 0x43, 0xe8, 0x7b, 0xa6, 0x37 } };
constexpr GUID iidToastActivatedEventArgs
    = { 0xe3bf92f3, 0xc197, 0x436f, { 0x82, 0x65, 0x06, 0x25, 0x82, 0x4f, 0x8d, 0xac } };
// TypedEventHandler<ToastNotification, IInspectable>.
constexpr GUID iidActivatedHandler
    = { 0xab54de2d, 0x97d9, 0x5528, { 0xb6, 0xad, 0x10, 0x5a, 0xfe, 0x15, 0x65, 0x30 } };
constexpr GUID iidAgileObject
    = { 0x94ea2b94, 0xe9cc, 0x49e0, { 0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90 } };

struct IXmlDocumentIO : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) = 0;
};

// A call finds its method by position, so unused methods must stay declared and in order.
// IInspectable takes slots 0 to 5, get_Content is 6, and add_Activated is 11; dropping the two
// Dismissed methods would turn add_Activated into a call of slot 9, which is add_Dismissed.
struct IToastNotification : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_Content(IInspectable **content) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ExpirationTime(IInspectable *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExpirationTime(IInspectable **value) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_Dismissed(IUnknown *handler, EventRegistrationToken *token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_Dismissed(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_Activated(IUnknown *handler, EventRegistrationToken *token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_Activated(EventRegistrationToken token) = 0;
};

struct IToastNotificationFactory : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotification(
        IInspectable *content, IToastNotification **notification) = 0;
};

struct IToastNotifier : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE Show(IToastNotification *notification) = 0;
    virtual HRESULT STDMETHODCALLTYPE Hide(IToastNotification *notification) = 0;
    // 0: enabled; otherwise turned off for the program, by the user, by
    // policy, or the program has no shortcut.
    virtual HRESULT STDMETHODCALLTYPE get_Setting(int *setting) = 0;
};

struct IToastNotificationManagerStatics : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifier(IToastNotifier **notifier) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(
        HSTRING applicationId, IToastNotifier **notifier) = 0;
};

struct IToastActivatedEventArgs : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_Arguments(HSTRING *arguments) = 0;
};

// combase.dll's calls, looked up where the system has them.
struct RuntimeCalls
{
    using GetFactory = HRESULT(WINAPI *)(HSTRING, REFIID, void **);
    using Activate = HRESULT(WINAPI *)(HSTRING, IInspectable **);
    using CreateString = HRESULT(WINAPI *)(PCNZWCH, UINT32, HSTRING *);
    using DeleteString = HRESULT(WINAPI *)(HSTRING);
    using StringBuffer = PCWSTR(WINAPI *)(HSTRING, UINT32 *);
    GetFactory getFactory = nullptr;
    Activate activate = nullptr;
    CreateString createString = nullptr;
    DeleteString deleteString = nullptr;
    StringBuffer stringBuffer = nullptr;

    // The lookup runs once, on the first call, and its outcome lasts for the life of the process.
    // The result is null unless all five functions were found, so callers use them without
    // checking each one.
    static const RuntimeCalls *Find()
    {
        static const RuntimeCalls calls = [] {
            RuntimeCalls found;
            // The flag limits the search to the system directory. The module is not freed, because
            // the function pointers kept in `calls` point into it.
            HMODULE combase = LoadLibraryExW(L"combase.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
            if (!combase)
                return found;
            const auto lookUp = [combase](const char *name) {
                return reinterpret_cast<void *>(GetProcAddress(combase, name));
            };
            found.getFactory = reinterpret_cast<GetFactory>(lookUp("RoGetActivationFactory"));
            found.activate = reinterpret_cast<Activate>(lookUp("RoActivateInstance"));
            found.createString = reinterpret_cast<CreateString>(lookUp("WindowsCreateString"));
            found.deleteString = reinterpret_cast<DeleteString>(lookUp("WindowsDeleteString"));
            found.stringBuffer = reinterpret_cast<StringBuffer>(lookUp("WindowsGetStringRawBuffer"));
            return found;
        }();
        return calls.getFactory && calls.activate && calls.createString && calls.deleteString
                && calls.stringBuffer
            ? &calls
            : nullptr;
    }
};

// Owns an HSTRING for one scope. A null handle is the Windows Runtime's empty string, so a failed
// creation reads as empty text in the calls that take it. `calls` is held by reference and must
// outlive the object; the table from Find is static and does.
class RuntimeString
{
public:
    RuntimeString(const RuntimeCalls &calls, const std::wstring &text)
        : calls(calls)
    {
        if (FAILED(calls.createString(text.c_str(), UINT32(text.size()), &handle)))
            handle = nullptr;
    }
    ~RuntimeString()
    {
        if (handle)
            calls.deleteString(handle);
    }
    RuntimeString(const RuntimeString &) = delete;
    RuntimeString &operator=(const RuntimeString &) = delete;
    HSTRING get() const { return handle; }

private:
    const RuntimeCalls &calls;
    HSTRING handle = nullptr;
};

// Nulls the caller's pointer after releasing it, so a second call does nothing and a pointer that
// was never filled can be passed. Show's cleanup relies on this.
template<typename Interface>
void Release(Interface *&pointer)
{
    if (pointer)
        pointer->Release();
    pointer = nullptr;
}

// The handler of one toast's clicks: callable from any thread.
class ActivatedHandler final : public IUnknown
{
public:
    ActivatedHandler(const RuntimeCalls &calls, int id, ToastNotifier::Activated activated)
        : calls(calls)
        , id(id)
        , activated(std::move(activated))
    { }

    // The same pointer answers for all three ids. IAgileObject has no methods of its own;
    // answering to it tells COM that the object may be called directly from any apartment, without
    // a proxy. Windows Runtime delegates derive from IUnknown, not IInspectable, so Invoke has to
    // remain the first virtual after these three methods: a virtual destructor declared before it
    // would shift its slot.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, iidActivatedHandler)
            || IsEqualGUID(iid, iidAgileObject)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local, since the member must not be read once the object may
        // be deleted, here or by another thread's Release.
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    // TypedEventHandler::Invoke(sender, args).
    virtual HRESULT STDMETHODCALLTYPE Invoke(IInspectable *, IInspectable *args)
    {
        std::wstring argument;
        IToastActivatedEventArgs *activatedArgs = nullptr;
        // When args is null or of another type, the argument stays empty and the callback is still
        // called with the id.
        if (args
            && SUCCEEDED(args->QueryInterface(
                iidToastActivatedEventArgs, reinterpret_cast<void **>(&activatedArgs)))) {
            HSTRING text = nullptr;
            if (SUCCEEDED(activatedArgs->get_Arguments(&text)) && text) {
                UINT32 length = 0;
                // The buffer belongs to the string, and get_Arguments gave the string to this
                // caller, so the text is copied before the string is deleted.
                const wchar_t *buffer = calls.stringBuffer(text, &length);
                argument.assign(buffer, length);
                calls.deleteString(text);
            }
            activatedArgs->Release();
        }
        if (activated)
            activated(id, argument);
        return S_OK;
    }

private:
    const RuntimeCalls &calls;
    const int id;
    const ToastNotifier::Activated activated;
    // Starts at 1 for the creator. In Show the count goes from 1 to 2 when add_Activated keeps the
    // handler, and back to 1 when Show releases its own reference; from then on the toast keeps
    // the handler alive.
    std::atomic<ULONG> references { 1 };
};

} // namespace

// The destructor releases whatever has been filled in so far, so the early returns in Create need
// no cleanup of their own for these pointers.
struct ToastNotifier::Interfaces
{
    const RuntimeCalls *calls = nullptr;
    IToastNotifier *notifier = nullptr;
    IToastNotificationFactory *factory = nullptr;

    ~Interfaces()
    {
        Release(factory);
        Release(notifier);
    }
};

std::unique_ptr<ToastNotifier> ToastNotifier::Create(
    const std::wstring &appUserModelId, Activated activated)
{
    const RuntimeCalls *calls = RuntimeCalls::Find();
    if (!calls)
        return nullptr;
    auto interfaces = std::make_unique<Interfaces>();
    interfaces->calls = calls;
    IToastNotificationManagerStatics *manager = nullptr;
    const RuntimeString managerClass(*calls, L"Windows.UI.Notifications.ToastNotificationManager");
    if (FAILED(calls->getFactory(managerClass.get(), iidToastNotificationManagerStatics,
            reinterpret_cast<void **>(&manager))))
        return nullptr;
    const RuntimeString id(*calls, appUserModelId);
    const HRESULT created = manager->CreateToastNotifierWithId(id.get(), &interfaces->notifier);
    // The manager is needed for that one call only; releasing it before the result is tested
    // covers both the success and the failure path.
    manager->Release();
    int setting = -1;
    // The tests run in order: get_Setting is called only on a notifier that exists, and `setting`
    // counts only once that call succeeded.
    if (FAILED(created) || !interfaces->notifier
        || FAILED(interfaces->notifier->get_Setting(&setting)) || setting != 0)
        return nullptr;
    const RuntimeString toastClass(*calls, L"Windows.UI.Notifications.ToastNotification");
    if (FAILED(calls->getFactory(toastClass.get(), iidToastNotificationFactory,
            reinterpret_cast<void **>(&interfaces->factory))))
        return nullptr;
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<ToastNotifier>(
        new ToastNotifier(std::move(interfaces), std::move(activated)));
}

ToastNotifier::ToastNotifier(std::unique_ptr<Interfaces> interfaces, Activated activated)
    : com(std::move(interfaces))
    , activated(std::move(activated))
{ }

ToastNotifier::~ToastNotifier()
{
    // Gives back the references without calling Hide, so this alone does not take toasts off the
    // screen; HideAll does.
    for (auto &[id, toast] : shown)
        toast->Release();
}

bool ToastNotifier::Show(int id, const std::wstring &xml)
{
    // Goes first, so if a later step fails, nothing is left shown under this id, not even the
    // earlier toast.
    Hide(id);
    const RuntimeCalls &calls = *com->calls;
    const RuntimeString documentClass(calls, L"Windows.Data.Xml.Dom.XmlDocument");
    IInspectable *document = nullptr;
    if (FAILED(calls.activate(documentClass.get(), &document)))
        return false;
    IXmlDocumentIO *io = nullptr;
    IInspectable *content = nullptr;
    IToastNotification *toast = nullptr;
    // From here each step runs only if the one before it succeeded. The pointers start as null, so
    // the releases at the end suit whichever step was the last.
    bool ok = SUCCEEDED(document->QueryInterface(iidXmlDocumentIO, reinterpret_cast<void **>(&io)));
    if (ok) {
        const RuntimeString text(calls, xml);
        ok = SUCCEEDED(io->LoadXml(text.get()));
    }
    // The factory wants the document's IXmlDocument pointer. It is typed as IInspectable because
    // none of that interface's own methods are called here.
    ok = ok
        && SUCCEEDED(document->QueryInterface(iidXmlDocument, reinterpret_cast<void **>(&content)))
        && SUCCEEDED(com->factory->CreateToastNotification(content, &toast));
    if (ok) {
        // The handler is attached before the toast is shown, so a quick click cannot come before
        // it.
        auto *handler = new ActivatedHandler(calls, id, activated);
        EventRegistrationToken token {};
        toast->add_Activated(handler, &token);
        handler->Release();
        ok = SUCCEEDED(com->notifier->Show(toast));
    }
    Release(io);
    Release(content);
    Release(document);
    if (!ok) {
        Release(toast);
        return false;
    }
    // The map takes over the reference that CreateToastNotification returned. Hide has already
    // removed an older entry for this id, so no reference is overwritten and lost.
    shown[id] = toast;
    return true;
}

void ToastNotifier::Hide(int id)
{
    const auto found = shown.find(id);
    if (found == shown.end())
        return;
    // The cast is valid because Show stores nothing but IToastNotification pointers in the map.
    auto *toast = static_cast<IToastNotification *>(found->second);
    com->notifier->Hide(toast);
    toast->Release();
    shown.erase(found);
}

void ToastNotifier::HideAll()
{
    // Hide erases the entry it is given, so the map shrinks each round and the loop ends.
    // Iterating over the map instead would continue from an erased element.
    while (!shown.empty())
        Hide(shown.begin()->first);
}

} // namespace rudozu::win32
