#pragma once

#include "filechooser.h"

#include <QPointer>

class QWindow;

// Windows' own open and save dialogs (IFileOpenDialog, IFileSaveDialog),
// owned by the window that `window` lies in. The dialog is modal to that
// window and runs a message loop of its own, in which the program goes on
// (the rows keep counting); it opens on the next turn of the event loop,
// outside the handler of the click that asked for it. The save dialog asks
// itself before it replaces a file, and adds the first filter's extension to
// a name without one.
class Win32FileChooser final : public FileChooser
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Win32FileChooser)

public:
    explicit Win32FileChooser(QWindow *window, QObject *parent = nullptr);

    [[nodiscard]] bool isAvailable() const override { return true; }
    QCoro::Task<std::optional<QString>> choose(Request request) override;

private:
    QPointer<QWindow> m_window;
};
