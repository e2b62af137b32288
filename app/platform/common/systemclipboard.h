#pragma once

#include "clipboard.h"

// The clipboard of the running QGuiApplication.
class SystemClipboard final : public Clipboard
{
    Q_OBJECT

public:
    using Clipboard::Clipboard;
    void setText(const QString &text) override;
};
