#pragma once

#include "applocale.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QTranslator;

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// The string table: one immutable tree of texts per locale. Each text has a
// dotted key ("timer.setting.title") which is also its path in the tree
// (texts.timer.setting.title), so naming a text that does not exist does not
// compile. Parameterised texts are callable members
// (texts.list.nameError.tooLong(16)).
//
// A member whose key segment is a C++ keyword carries a trailing underscore
// (delete_, import_, export_); its key keeps the plain word
// ("dialog.delete.title", "import.title"). The key "list.new_" has the
// underscore in the key itself.
//
// The texts come from the translation catalogue (translationtable.cpp, whose
// English source texts lupdate collects into i18n/rudozu_<language>.ts).

struct TranslationsTimerSettingError
{
    QString title;
    QString zeroSeconds;
};

struct TranslationsTimerSetting
{
    QString title;
    QString minutes;
    QString seconds;
    QString set;
    QString pause;
    TranslationsTimerSettingError error;
};

struct TranslationsTimerNameError
{
    std::function<QString(int limit)> tooLong;
};

struct TranslationsTimerName
{
    QString title;
    QString hint;
    TranslationsTimerNameError error;
};

struct TranslationsTimer
{
    QString reset;
    QString add;
    QString delete_;
    // Names of buttons for assistive technology: the start/stop button as it
    // acts, and the buttons of one row.
    QString start;
    QString stop;
    QString startThis;
    QString pauseThis;
    QString resetThis;
    std::function<QString(int number)> defaultName;
    TranslationsTimerSetting setting;
    TranslationsTimerName name;
};

struct TranslationsListNameError
{
    std::function<QString(int limit)> tooLong;
    QString duplicate;
};

struct TranslationsList
{
    QString new_;
    QString name;
    QString rename;
    // The button that takes a list out of the history.
    std::function<QString(const QString &name)> deleteNamed;
    TranslationsListNameError nameError;
};

struct TranslationsImportError
{
    QString cannotOpenFile;
    QString cannotReadText;
    QString corrupted;
    // A list without its "listName" member, or with one that is not a text
    // (`type` is the JSON type it has: "number", "null", ...).
    QString listNameMissing;
    std::function<QString(const QString &type)> listNameNotText;
    // Anything else that went wrong while importing.
    QString failed;
};

struct TranslationsImport
{
    QString title;
    // The file dialogs' filter of list files ("Timer lists (*.txt *.json)").
    QString fileFilter;
    QString fromFile;
    QString fromText;
    QString enterText;
    QString enterTextHint;
    TranslationsImportError error;
};

// Why a list could not be saved to a file; `name` is the file's path.
struct TranslationsExportError
{
    std::function<QString(const QString &name)> noFolder;
    std::function<QString(const QString &name)> noPermission;
    std::function<QString(const QString &name)> diskFull;
    std::function<QString(const QString &name)> badName;
    std::function<QString(const QString &name)> isFolder;
    std::function<QString(const QString &name)> other;
    // The file dialog itself could not be shown.
    QString dialogFailed;
    // The share text and link of the list could not be made or shown.
    QString cannotShare;
};

struct TranslationsExport
{
    QString title;
    QString description;
    TranslationsExportError error;
};

struct TranslationsDialogUpdate
{
    std::function<QString(const QString &name)> title;
    QString content;
};

struct TranslationsDialogDelete
{
    std::function<QString(const QString &name)> title;
    QString content;
};

// A file of the name saved to is already there (the name got its extension
// after the file dialog had looked).
struct TranslationsDialogReplace
{
    std::function<QString(const QString &name)> title;
    QString content;
};

// The window is closed while the last change could not be saved.
struct TranslationsDialogUnsaved
{
    QString title;
    QString content;
    QString closeAnyway;
};

struct TranslationsDialog
{
    TranslationsDialogUpdate update;
    TranslationsDialogDelete delete_;
    TranslationsDialogReplace replace;
    TranslationsDialogUnsaved unsaved;
};

struct TranslationsCommon
{
    QString cancel;
    QString ok;
    QString import_;
    QString export_;
    QString copy;
    QString saveToFile;
    // The save dialog's button.
    QString save;
    // The file dialogs' filter that shows every file.
    QString allFiles;
    QString close;
    QString undo;
    // The button that opens the drawer.
    QString menu;
    QString copyLink;
};

struct TranslationsMessages
{
    QString copied;
    QString saved;
    QString loaded;
    QString timerRemoved;
    // The removed row had a name: it is named.
    std::function<QString(const QString &name)> namedTimerRemoved;
    // A list was pushed out of the full history by a newer one.
    std::function<QString(const QString &name)> leftHistory;
    QString linkCopied;
    // The stored lists could not be read; `name` is where their text is kept.
    std::function<QString(const QString &name)> stateUnreadable;
    QString saveFailed;
    // The preferences file was not understood in full; a copy of it is kept
    // at `name`, and what could be read is used.
    std::function<QString(const QString &name)> preferencesKeptAside;
    // The preferences path `name` is not a regular file: nothing is saved.
    std::function<QString(const QString &name)> preferencesNotAFile;
};

struct TranslationsSettings
{
    QString title;
    QString sound;
    QString vibration;
    QString version;
    QString privacyPolicy;
};

struct TranslationsTutorial
{
    QString show;
    QString listName;
    QString timerName;
    QString timerDuration;
    QString addTimer;
    QString start;
    // Under each caption: how to go on.
    QString next;
};

struct TranslationsNotification
{
    QString timerComplete;
    // The notification's buttons: start the row that waits at a step, stop
    // the row that went on by itself; and the click on the notification.
    QString startNext;
    QString stop;
    QString open;
    // Added to the body of the last row's notification.
    QString listFinished;
};

// The line under the list's name: what is left of the whole list and when
// it ends.
struct TranslationsTotals
{
    std::function<QString(const QString &time)> total;
    std::function<QString(const QString &time)> ends;
    QString waiting;
    // The last row has completed, at `time`.
    std::function<QString(const QString &time)> finished;
};

// Why a finished timer's alert cannot be heard, shown on the main screen
// until an alert plays.
struct TranslationsAlerts
{
    QString noOutput;
    QString missingFile;
    QString playerFailed;
};

struct Translations
{
    // A text found by its key: the text itself, or for a parameterised key the
    // function that makes the text from the key's one argument (an int for
    // "number" and "limit", a string for "name" and "time").
    using TextFunction = std::function<QString(const QVariant &argument)>;
    using FlatValue = std::variant<QString, TextFunction>;

    AppLocale locale = AppLocales::baseLocale;
    QString appName;
    TranslationsTimer timer;
    TranslationsList list;
    TranslationsImport import_;
    TranslationsExport export_;
    TranslationsDialog dialog;
    TranslationsCommon common;
    TranslationsMessages messages;
    TranslationsSettings settings;
    TranslationsTutorial tutorial;
    TranslationsNotification notification;
    TranslationsTotals totals;
    TranslationsAlerts alerts;

    // The text under a dotted key, for callers that know a text only by its
    // key; nothing for a key that is not in the table.
    [[nodiscard]] std::optional<FlatValue> flatMapFunction(const QString &dottedKey) const;

    // Every dotted key of the table, in table order. Both locales have the
    // same keys.
    [[nodiscard]] static const QStringList &keys();
};

// The compiled catalogue of a locale, embedded in the program; nothing for
// English, the source language, and for a catalogue that cannot be loaded
// (whose texts then stay English).
[[nodiscard]] std::shared_ptr<QTranslator> loadCatalogue(AppLocale locale);

// Makes loadCatalogue() give `catalogue` for `locale` from now on, instead of
// the embedded one (null: the embedded one again). For tests that run the
// screens under a generated catalogue; tables built before keep their texts.
void replaceCatalogue(AppLocale locale, std::shared_ptr<QTranslator> catalogue);

// The table of a locale with the texts of `catalogue`, and English source
// texts where it has none.
[[nodiscard]] Translations makeTranslations(
    AppLocale locale, std::shared_ptr<const QTranslator> catalogue);

// The English source texts, for lines that are always written in English.
[[nodiscard]] inline Translations makeEnglishTranslations()
{
    return makeTranslations(AppLocale::en, nullptr);
}
