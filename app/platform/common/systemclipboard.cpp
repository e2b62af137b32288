/*
 * Forwards text to Qt's clipboard, so a QGuiApplication must exist first.
 */
#include "systemclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void SystemClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
