#pragma once

// Windows' toast notifications (Windows 10 and later) without Qt: shown and
// taken back by an id of the caller's, their clicks reported with the
// argument of what was clicked. MinGW's headers have no declarations of
// Windows.UI.Notifications; toastnotifier.cpp declares the few calls it makes.

#include <windows.h>

#include <unknwn.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace rudozu::win32 {

class ToastNotifier
{
public:
    // Called with a click's argument; on a thread of Windows', not the caller's.
    using Activated = std::function<void(int id, const std::wstring &argument)>;

    // The notifier of the program known to Windows as `appUserModelId` (the
    // id of its Start-menu shortcut); none where Windows has no toasts
    // (before Windows 10, under Wine) or shows none for the program.
    [[nodiscard]] static std::unique_ptr<ToastNotifier> Create(
        const std::wstring &appUserModelId, Activated activated);
    ~ToastNotifier();
    ToastNotifier(const ToastNotifier &) = delete;
    ToastNotifier &operator=(const ToastNotifier &) = delete;

    // Shows the toast of `xml` (ToastXml) as `id`, replacing one shown as
    // `id`; false when Windows refused it.
    bool Show(int id, const std::wstring &xml);
    void Hide(int id);
    void HideAll();

    struct Interfaces;

private:
    explicit ToastNotifier(std::unique_ptr<Interfaces> interfaces, Activated activated);
    std::unique_ptr<Interfaces> com;
    Activated activated;
    // id -> the toast on screen (IUnknown of an IToastNotification).
    std::map<int, IUnknown *> shown;
};

} // namespace rudozu::win32
