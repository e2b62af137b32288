#pragma once

#include <QObject>
#include <QString>

// The system clipboard, as far as the application writes to it.
class Clipboard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Replaces the clipboard's content with plain text.
    virtual void setText(const QString &text) = 0;
};
