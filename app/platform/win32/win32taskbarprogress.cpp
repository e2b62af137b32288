/*
 * Shows the program's progress on its taskbar button through a COM object made once in the
 * constructor. The button wrapper is made at the first show() and kept; the native event filter
 * has it apply its state again when the registered "TaskbarButtonCreated" message arrives.
 */
#include "win32taskbarprogress.h"

#include "servicecores.h"

#include <QCoreApplication>
#include <QWindow>

#include <shobjidl.h>

Win32TaskbarProgress::Win32TaskbarProgress(QWindow *window, QObject *parent)
    : TaskbarProgress(parent)
    , m_window(window)
    , m_buttonCreated(RegisterWindowMessageW(L"TaskbarButtonCreated"))
{
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
            reinterpret_cast<void **>(&m_list)))
        || FAILED(m_list->HrInit())) {
        // HrInit() can fail after the object was made, and then its reference must be given back.
        if (m_list)
            m_list->Release();
        m_list = nullptr;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

Win32TaskbarProgress::~Win32TaskbarProgress()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    if (m_button)
        m_button->Show(false, 0, false);
    // The wrapper was given m_list, so it goes before the list is released.
    m_button.reset();
    if (m_list)
        m_list->Release();
}

rudozu::win32::TaskbarButton *Win32TaskbarProgress::button()
{
    if (!m_button && m_window) {
        // The taskbar button belongs to the top-level window, which may be an ancestor of this
        // one.
        const HWND top = GetAncestor(reinterpret_cast<HWND>(m_window->winId()), GA_ROOT);
        m_button = std::make_unique<rudozu::win32::TaskbarButton>(top, m_list);
    }
    return m_button.get();
}

void Win32TaskbarProgress::show(const TaskbarState &state)
{
    if (rudozu::win32::TaskbarButton *taskbar = button())
        taskbar->Show(state.progressVisible || state.urgent, state.progress, state.urgent);
}

bool Win32TaskbarProgress::nativeEventFilter(const QByteArray &, void *message, qintptr *)
{
    const auto *msg = static_cast<const MSG *>(message);
    // Registering the message gives 0 on failure, which is also WM_NULL, so 0 must not match.
    if (m_buttonCreated && msg->message == m_buttonCreated && m_button)
        m_button->Reapply();
    return false;
}
