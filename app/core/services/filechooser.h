#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The desktop's own file chooser, where the desktop has one. Until it is
// known to answer, or where it does not, the screens show the toolkit's
// dialog instead.
class FileChooser : public QObject
{
    Q_OBJECT

public:
    struct Filter
    {
        QString name; // "Timer lists"
        QStringList globs; // "*.txt", "*.json"
    };

    struct Request
    {
        bool save = false;
        QString title;
        QString acceptLabel;
        // For saving: the name and folder it starts with.
        QString fileName;
        QString folder;
        // The first is chosen at start.
        QList<Filter> filters;
    };

    using QObject::QObject;

    [[nodiscard]] virtual bool isAvailable() const = 0;
    // The chosen file's local path, nothing when cancelled. Throws
    // std::exception when the chooser fails.
    virtual QCoro::Task<std::optional<QString>> choose(Request request) = 0;
};
