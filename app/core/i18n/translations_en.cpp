// The English table, the base locale and the fallback.

#include "translations.h"

using namespace Qt::StringLiterals;

// A text left out of the tree below must not build.
#pragma GCC diagnostic error "-Wmissing-field-initializers"

Translations makeEnglishTranslations()
{
    // Designated initialisers must stand in the order in which the members are declared, so moving
    // a text within a struct means moving it here as well. Each parameterised text is a lambda
    // without captures, stored in a std::function; its declared QString return type makes the
    // joined pieces one string of its own. Arguments are joined with + and not put into a pattern,
    // so a name such as "100 %1" appears unchanged.
    return Translations {
        .locale = AppLocale::en,
        .appName = u"Vuzozaz"_s,
        .timer = {
            .reset = u"Reset Timers"_s,
            .add = u"Add Timer"_s,
            .delete_ = u"Delete"_s,
            .start = u"Start"_s,
            .stop = u"Stop"_s,
            .startThis = u"Start this timer"_s,
            .pauseThis = u"Pause this timer"_s,
            .resetThis = u"Reset this timer"_s,
            .defaultName = [](int number) -> QString {
                // QString::number() writes plain digits whatever the system locale is: 3 gives
                // "Timer 3", and 1000 gives "Timer 1000" without a group separator.
                return u"Timer "_s + QString::number(number);
            },
            .setting = {
                .title = u"Set Timer"_s,
                .minutes = u"Min"_s,
                .seconds = u"Sec"_s,
                .set = u"Set"_s,
                .pause = u"Pause"_s,
                .error = {
                    .title = u"Error"_s,
                    .zeroSeconds = u"Cannot set to 0 seconds"_s,
                },
            },
            .name = {
                .title = u"Enter Timer Name"_s,
                .hint = u"Please enter a timer name"_s,
                .error = {
                    .tooLong = [](int limit) -> QString {
                        // The text has no limit of its own and shows the one the caller passes: 16
                        // gives "Exceeds 16 characters".
                        return u"Exceeds "_s + QString::number(limit) + u" characters"_s;
                    },
                },
            },
        },
        .list = {
            .new_ = u"Create New List"_s,
            .name = u"Enter list name"_s,
            .rename = u"Please name this list"_s,
            .deleteNamed = [](const QString &name) -> QString {
                // The escaped quotes frame the name just as it is: Work gives Delete "Work". The
                // delete dialog's title is a separate text that adds a question mark.
                return u"Delete \""_s + name + u"\""_s;
            },
            .nameError = {
                .tooLong = [](int limit) -> QString {
                    // Worded like the error for a timer name but kept as its own text, so changing
                    // one leaves the other alone.
                    return u"Exceeds "_s + QString::number(limit) + u" characters"_s;
                },
                .duplicate = u"A timer list with this name already exists"_s,
            },
        },
        .import_ = {
            .title = u"Load Timer List"_s,
            .fileFilter = u"Timer lists"_s,
            .fromFile = u"From File"_s,
            .fromText = u"From Text"_s,
            .enterText = u"Enter Text"_s,
            .enterTextHint = u"Please enter text"_s,
            .error = {
                .cannotOpenFile = u"Cannot open file"_s,
                .cannotReadText = u"Cannot read text"_s,
                .corrupted = u"Data is corrupted"_s,
                .listNameMissing = uR"(The list's "listName" must be a text, but it is missing)"_s,
                .listNameNotText = [](const QString &type) -> QString {
                    // The raw literal ends with the space after "got", so the type follows
                    // directly: null gives a message ending in "must be a text, got null".
                    return uR"(The list's "listName" must be a text, got )"_s + type;
                },
                .failed = u"Cannot load the timer list"_s,
            },
        },
        .export_ = {
            .title = u"Save This Timer List"_s,
            .description = u"Copy this text or save it to a file"_s,
            .error = {
                .noFolder = [](const QString &name) -> QString {
                    // The six save errors share their beginning and differ in the reason after the
                    // colon. The name is not checked, so an empty one leaves an empty pair of
                    // quotes.
                    return u"Cannot save \""_s + name + u"\": the folder does not exist"_s;
                },
                .noPermission = [](const QString &name) -> QString {
                    // The quoted name is the file's path although the reason is about its folder:
                    // /lists/a.txt gives Cannot save "/lists/a.txt": you may not write in this
                    // folder.
                    return u"Cannot save \""_s + name + u"\": you may not write in this folder"_s;
                },
                .diskFull = [](const QString &name) -> QString {
                    return u"Cannot save \""_s + name + u"\": the disk is full"_s;
                },
                .badName = [](const QString &name) -> QString {
                    return u"Cannot save \""_s + name + u"\": the file system does not accept this name"_s;
                },
                .isFolder = [](const QString &name) -> QString {
                    // The quoted path belongs to an existing folder here, not to a file.
                    return u"Cannot save \""_s + name + u"\": a folder has this name"_s;
                },
                .other = [](const QString &name) -> QString {
                    // The general reason, for a failure that none of the five texts before it
                    // describes.
                    return u"Cannot save \""_s + name + u"\": the file could not be written"_s;
                },
                .dialogFailed = u"The file dialog could not be shown"_s,
                .cannotShare = u"Cannot create the text of this timer list"_s,
            },
        },
        .dialog = {
            .update = {
                .title = [](const QString &name) -> QString {
                    // Only the title carries the list's name; the content below is fixed text.
                    // Work gives Update "Work"? as the title.
                    return u"Update \""_s + name + u"\"?"_s;
                },
                .content = u"A timer list with the same name already exists. Do you want to update it?"_s,
            },
            .delete_ = {
                .title = [](const QString &name) -> QString {
                    // The question mark stands outside the closing quote, so it does not read as
                    // part of the name.
                    return u"Delete \""_s + name + u"\"?"_s;
                },
                .content = u"Are you sure you want to delete this timer list?"_s,
            },
            .replace = {
                .title = [](const QString &name) -> QString {
                    // The name is that of a file here, whereas the update and delete titles quote
                    // the name of a timer list.
                    return u"Replace \""_s + name + u"\"?"_s;
                },
                .content = u"A file with this name already exists. Do you want to replace it?"_s,
            },
            .unsaved = {
                .title = u"Close without saving?"_s,
                .content = u"Timer lists cannot be saved. The latest changes will be lost if you close now."_s,
                .closeAnyway = u"Close anyway"_s,
            },
        },
        .common = {
            .cancel = u"Cancel"_s,
            .ok = u"OK"_s,
            .import_ = u"Import"_s,
            .export_ = u"Export"_s,
            .copy = u"Copy"_s,
            .saveToFile = u"Save to File"_s,
            .save = u"Save"_s,
            .allFiles = u"All files"_s,
            .close = u"Close"_s,
            .undo = u"Undo"_s,
            .menu = u"Menu"_s,
            .copyLink = u"Copy Link"_s,
        },
        .messages = {
            .copied = u"Copied to clipboard"_s,
            .saved = u"Saved to file"_s,
            .loaded = u"Timer list loaded"_s,
            .timerRemoved = u"Timer removed"_s,
            .namedTimerRemoved = [](const QString &name) -> QString {
                // The two escapes are the curly opening and closing quotation marks, unlike the
                // straight ones in the dialog titles. For a row without a name there is the plain
                // timerRemoved text, which avoids an empty pair of quotes.
                return u"\u201c"_s + name + u"\u201d removed"_s;
            },
            .leftHistory = [](const QString &name) -> QString {
                // The escape takes exactly four hexadecimal digits, so the words can follow it in
                // the same literal.
                return u"\u201c"_s + name + u"\u201d left the history"_s;
            },
            .linkCopied = u"Link copied"_s,
            .stateUnreadable = [](const QString &name) -> QString {
                // The place where the data is kept comes last with no full stop after it, so no
                // punctuation can be mistaken for part of the path.
                return u"Saved timer lists could not be read. Their data is kept in "_s + name;
            },
            .saveFailed = u"Timer lists cannot be saved"_s,
            .preferencesKeptAside = [](const QString &name) -> QString {
                // Again the path comes last and unquoted: prefs.bak gives a message ending in "A
                // copy is kept in prefs.bak".
                return u"The preferences file could not be read in full. A copy is kept in "_s
                    + name;
            },
            .preferencesNotAFile = [](const QString &name) -> QString {
                // The path opens this message, so the literal has to begin with a space; without
                // it the path would run into the word "is".
                return name + u" is not a regular file. Timer lists are not saved in this run"_s;
            },
        },
        .settings = {
            .title = u"Settings"_s,
            .sound = u"Sound"_s,
            .vibration = u"Vibration"_s,
            .version = u"Version"_s,
            .privacyPolicy = u"Privacy Policy"_s,
        },
        .tutorial = {
            .show = u"Show Tutorial"_s,
            .listName = u"Name this list"_s,
            .timerName = u"Name the timer"_s,
            .timerDuration = u"Set timer duration"_s,
            .addTimer = u"Add next timer"_s,
            .start = u"START!"_s,
            .next = u"Click to continue"_s,
        },
        .notification = {
            .timerComplete = u"Timer Complete"_s,
            .startNext = u"Start next"_s,
            .stop = u"Stop"_s,
            .open = u"Open"_s,
            .listFinished = u"List finished"_s,
        },
        .totals = {
            .total = [](const QString &time) -> QString { return u"Total "_s + time; },
            .ends = [](const QString &time) -> QString { return u"Ends "_s + time; },
            .waiting = u"+ waiting"_s,
            .finished = [](const QString &time) -> QString { return u"Finished "_s + time; },
        },
        .alerts = {
            .noOutput = u"Alerts cannot sound: no audio output"_s,
            .missingFile = u"Alerts cannot sound: the sound file is missing"_s,
            .playerFailed = u"Alerts cannot sound: the sound could not be played"_s,
        },
    };
}
