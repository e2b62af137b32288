/*
 * Keeps a dark-or-light flag current by watching native window messages and reading the registry
 * setting again when one announces a theme change.
 */
#include "win32appearance.h"

#include "servicecores.h"
#include "themesetting.h"

#include <QCoreApplication>

#include <windows.h>

Win32Appearance::Win32Appearance(QObject *parent)
    : Appearance(parent)
    , m_dark(rudozu::win32::AppsUseDarkTheme().value_or(false))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

Win32Appearance::~Win32Appearance()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool Win32Appearance::nativeEventFilter(const QByteArray &, void *message, qintptr *)
{
    const auto *msg = static_cast<const MSG *>(message);
    if (!rudozu::win32::IsThemeChangeMessage(msg->message, msg->lParam))
        return false;
    const bool dark = rudozu::win32::AppsUseDarkTheme().value_or(false);
    // An announcement that leaves the value as it was emits nothing.
    if (dark != m_dark) {
        m_dark = dark;
        Q_EMIT prefersDarkChanged();
    }
    // Returning false lets the message travel on to its window.
    return false;
}
