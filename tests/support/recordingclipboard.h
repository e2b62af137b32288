#pragma once

#include "clipboard.h"

#include <QStringList>

// Keeps every text put on the clipboard, for tests.
class RecordingClipboard final : public Clipboard
{
    Q_OBJECT

public:
    using Clipboard::Clipboard;
    void setText(const QString &text) override { texts.append(text); }

    QStringList texts;
};
