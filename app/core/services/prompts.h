#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class ExportModel;

// Where a list to import comes from.
enum class ImportSource { File, Text };

// The questions that the list flows ask the user. The screens answer them
// with dialogs; tests answer them directly. Every task finishes once the
// question has been answered or dismissed.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // A question with the buttons "Cancel" and "OK": true for OK only; Cancel
    // and any other way of closing it answer false.
    virtual QCoro::Task<bool> confirm(const QString &title, const QString &content) = 0;

    // "From File" or "From Text"; nothing when closed without a choice.
    virtual QCoro::Task<std::optional<ImportSource>> chooseImportSource() = 0;

    // The text to import as entered, starting from `text` (the last try, to
    // correct it); nothing when cancelled.
    virtual QCoro::Task<std::optional<QString>> enterImportText(const QString &text) = 0;

    // The platform's open-file dialog for one file with one of the extensions
    // (without dot): the chosen path, or nothing when cancelled.
    virtual QCoro::Task<std::optional<QString>> chooseFileToOpen(const QStringList &extensions) = 0;

    // The platform's save-file dialog: the chosen path, or nothing when
    // cancelled. Throws std::exception when the dialog itself fails.
    virtual QCoro::Task<std::optional<QString>> chooseFileToSave(
        const QString &title, const QString &suggestedName, const QStringList &extensions)
        = 0;

    // Shows the export dialog over the main screen (a tap outside closes it)
    // and finishes once it has closed (ExportModel::closed).
    virtual QCoro::Task<> showExportDialog(ExportModel *dialog) = 0;
};
