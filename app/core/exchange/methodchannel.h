#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>

// The answer to one method call on a MethodChannel.
struct MethodResult
{
    enum class Status { Success, Error, NotImplemented };

    Status status = Status::Success;
    QVariant value; // with Success
    QString errorCode; // with Error
    QString errorMessage; // with Error

    [[nodiscard]] static MethodResult success(QVariant value = {})
    {
        return { Status::Success, std::move(value), {}, {} };
    }
    [[nodiscard]] static MethodResult error(QString code, QString message)
    {
        return { Status::Error, {}, std::move(code), std::move(message) };
    }
    [[nodiscard]] static MethodResult notImplemented()
    {
        return { Status::NotImplemented, {}, {}, {} };
    }
};

// A named channel on which code outside the UI (the host's native code) calls
// methods of the application, within the process and on the UI thread. Each
// name has at most one handler: the last one set. A channel object removes its
// handler when it goes away.
class MethodChannel
{
public:
    using Handler = std::function<QCoro::Task<MethodResult>(QString method, QVariant arguments)>;

    explicit MethodChannel(QString name);
    ~MethodChannel();
    MethodChannel(const MethodChannel &) = delete;
    MethodChannel &operator=(const MethodChannel &) = delete;

    [[nodiscard]] const QString &name() const { return m_name; }

    // Replaces the handler of this channel's name; an empty handler removes it.
    void setMethodCallHandler(Handler handler);

    // The caller's side: the handler's answer; NotImplemented when the name
    // has no handler; an Error when the handler throws.
    static QCoro::Task<MethodResult> invokeMethod(
        QString channel, QString method, QVariant arguments = {});

private:
    QString m_name;
};
