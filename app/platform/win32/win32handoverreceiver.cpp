/*
 * Picks this program's hand-over out of the native WM_COPYDATA messages, checks the sending
 * window, parses the data and emits it as a signal later. Returning false leaves a message to its
 * usual handling. Returning true ends it there, with *result as the sender's answer: TRUE for
 * accepted, FALSE for refused.
 */
#include "win32handoverreceiver.h"

#include "handovermessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTimer>

#include <windows.h>

Q_LOGGING_CATEGORY(lcHandOver, "rudozu.instance.windows", QtInfoMsg)

Win32HandOverReceiver::Win32HandOverReceiver(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

Win32HandOverReceiver::~Win32HandOverReceiver()
{
    // The application object may already be gone, and then there is nothing to unregister from.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool Win32HandOverReceiver::nativeEventFilter(const QByteArray &, void *message, qintptr *result)
{
    const auto *msg = static_cast<const MSG *>(message);
    if (msg->message != WM_COPYDATA)
        return false;
    const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(msg->lParam);
    if (!data || data->dwData != rudozu::win32::handOverMessageId)
        return false;
    *result = FALSE;
    const auto sender = reinterpret_cast<HWND>(msg->wParam);
    if (!rudozu::win32::IsWindowOfThisProgram(sender)) {
        qCWarning(lcHandOver) << "ignored a hand-over that another program sent";
        return true;
    }
    const auto handOver = rudozu::win32::ParseHandOver(data->lpData, data->cbData);
    if (!handOver) {
        qCWarning(lcHandOver) << "ignored a hand-over of" << data->cbData
                              << "bytes that is too large or not UTF-16";
        return true;
    }
    // The timer's lambda carries its own copies of these strings. Its context is `this`, so
    // nothing is emitted if the receiver is destroyed first.
    QStringList arguments;
    for (const std::wstring &argument : handOver->arguments)
        arguments.append(QString::fromStdWString(argument));
    const QString folder = QDir::fromNativeSeparators(QString::fromStdWString(handOver->folder));
    qCDebug(lcHandOver) << "a second start handed over" << arguments.size() << "arguments";
    // The data is the sender's until this message returns: copied above.
    QTimer::singleShot(0, this, [this, folder, arguments] { Q_EMIT received(folder, arguments); });
    *result = TRUE;
    return true;
}
