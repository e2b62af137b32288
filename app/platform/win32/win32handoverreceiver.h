#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QStringList>

// Takes what a second start of the program sends to this one's window
// (handovermessage.h): its working folder and its arguments, each received
// once. A message that another program sends, one that is too large or not
// UTF-16, is ignored and logged.
class Win32HandOverReceiver final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Win32HandOverReceiver)

public:
    explicit Win32HandOverReceiver(QObject *parent = nullptr);
    ~Win32HandOverReceiver() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    // Emitted on the next turn of the event loop, after the sender has its
    // answer.
    void received(const QString &folder, const QStringList &arguments);
};
