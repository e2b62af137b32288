// The table of texts, filled from the translation catalogue. The English
// texts are the catalogue's source texts; every other language comes from its
// compiled catalogue (i18n/rudozu_<language>.ts, embedded as
// :/i18n/rudozu_<language>.qm). Each text carries its dotted key as the
// translator's disambiguation, so that one English word with two meanings
// ("Stop" on a button and in a notification) has two entries.

#include "translations.h"

#include <QLoggingCategory>
#include <QTranslator>

#include <map>

using namespace Qt::StringLiterals;

// QtInfoMsg is the lowest level enabled by default, so debug output of this category stays off
// while the warning in loadCatalogue gets through. Logging rules can change this at run time.
Q_LOGGING_CATEGORY(lcCatalogue, "rudozu.i18n.catalogue", QtInfoMsg)

namespace {

// Looks texts up in one compiled catalogue; without one, or for a text the
// catalogue lacks, the English source text is the answer, never an empty one.
class Catalogue
{
public:
    // A null translator is allowed and makes every lookup answer with the English source text.
    explicit Catalogue(std::shared_ptr<const QTranslator> translator)
        : m_translator(std::move(translator))
    { }

    // Context, source and disambiguation together select the entry. Editing an English text in the
    // tree below without the same edit in a compiled catalogue therefore loses that translation,
    // and the new English text is shown instead.
    [[nodiscard]] QString translate(
        const char *context, const char *source, const char *disambiguation) const
    {
        if (m_translator) {
            // QTranslator gives a null string for an unknown entry, and an entry may also hold an
            // empty translation. isEmpty() is true for both, so both fall through to the source
            // text.
            QString text = m_translator->translate(context, source, disambiguation);
            if (!text.isEmpty())
                return text;
        }
        // The sources must be read as UTF-8 because some hold characters outside ASCII, such as
        // the curly quotes in “%1” removed.
        return QString::fromUtf8(source);
    }

private:
    // Shared, because a QTranslator is a QObject and cannot be copied, while Catalogue is copied
    // into each function of the table. The last copy to go releases the translator.
    std::shared_ptr<const QTranslator> m_translator;
};

// Puts the argument in a text's %1; a translation may leave it out.
template<typename T> QString withArgument(const QString &text, const T &argument)
{
    // Calling arg() on a text without a marker makes Qt log a warning, hence the test. "Timer %1"
    // with 3 gives "Timer 3", and a translation that is just "Timer" comes back unchanged. The
    // test looks for the exact characters %1, so a translation has to write the marker that way
    // and not as %L1. The argument is inserted once and not searched again: a name holding "%1"
    // stays as it is.
    return text.contains(u"%1"_s) ? text.arg(argument) : text;
}

} // namespace

// A text left out of the tree below must not build.
#pragma GCC diagnostic error "-Wmissing-field-initializers"

namespace {

// Holds the catalogues that stand in for the embedded ones. It returns a reference, so
// replaceCatalogue and loadCatalogue work on the same map. There is no lock around it, so both
// belong on one thread.
std::map<AppLocale, std::shared_ptr<QTranslator>> &replacedCatalogues()
{
    // A static inside the function is built at the first call, so the map exists even when it is
    // asked for while other globals are still being set up.
    static std::map<AppLocale, std::shared_ptr<QTranslator>> catalogues;
    return catalogues;
}

} // namespace

// Makes later loadCatalogue calls for this locale return the given catalogue, and a null pointer
// brings back the normal lookup. Tables that were already made do not change: each holds its own
// pointer to the translator it was built with, so a new table has to be made to show the new
// texts.
void replaceCatalogue(AppLocale locale, std::shared_ptr<QTranslator> catalogue)
{
    // Null is turned into an erase and is never stored, so an entry found in the map always points
    // to a translator. A second replacement for the same locale overwrites the first, and erasing
    // a locale that has none does nothing.
    if (catalogue)
        replacedCatalogues()[locale] = std::move(catalogue);
    else
        replacedCatalogues().erase(locale);
}

// Finds the translator for a locale in three steps: a replacement, then nothing at all for the
// base language, then the embedded file. A null result is a valid answer and means English texts.
// Embedded catalogues are not cached, so two calls for one locale load two separate translators.
std::shared_ptr<QTranslator> loadCatalogue(AppLocale locale)
{
    // The replacements are asked before the base language is ruled out, so the English texts can
    // be replaced as well.
    if (const auto replaced = replacedCatalogues().find(locale);
        replaced != replacedCatalogues().end())
        return replaced->second;
    // The base language needs no file, as its texts stand in the source. Without this exit the
    // load below would be tried for it too, and a failure would be logged as a warning.
    if (locale == AppLocales::baseLocale)
        return nullptr;
    // The prefix ":/" makes Qt read from the resources built into the program, not from the disk.
    // With the language code "ja" the path is ":/i18n/rudozu_ja.qm".
    const QString path = u":/i18n/rudozu_"_s + AppLocales::languageCode(locale) + u".qm"_s;
    auto translator = std::make_shared<QTranslator>();
    // load() fails for a file that is absent or is no catalogue; isEmpty() catches one that loads
    // but holds no translations. In both cases the translator is dropped here.
    if (!translator->load(path) || translator->isEmpty()) {
        // The caller gets the same null as for the base language and cannot tell the two apart, so
        // this line is the only trace of the failure.
        qCWarning(lcCatalogue) << "cannot load the catalogue" << path << "- using English texts";
        return nullptr;
    }
    return translator;
}

// Builds the whole table from one translator, or in English when it is null. The locale is only
// recorded in the table and chooses no text, so the caller has to pass the translator that belongs
// to it. Plain texts are looked up once, here; texts with an argument are looked up at each call
// of their function.
Translations makeTranslations(AppLocale locale, std::shared_ptr<const QTranslator> translator)
{
    // The functions below capture t by value. This object ends with the call while they live on in
    // the returned table, so a capture by reference would dangle. Each copy costs only one more
    // reference to the shared translator.
    const Catalogue t(std::move(translator));
    // The third argument of each lookup is the member's path in the tree, mostly without the
    // trailing underscore: timer.delete_ has the key "timer.delete", but list.new_ keeps
    // "list.new_". A key has to match the catalogue to the letter, or the text falls back to
    // English. The members have to stay in the order of their declaration, as designated
    // initializers require.
    return Translations {
        .locale = locale,
        .appName = t.translate("Rudozu", "Vuzozaz", "appName"),
        .timer = {
            .reset = t.translate("Rudozu", "Reset Timers", "timer.reset"),
            .add = t.translate("Rudozu", "Add Timer", "timer.add"),
            .delete_ = t.translate("Rudozu", "Delete", "timer.delete"),
            .start = t.translate("Rudozu", "Start", "timer.start"),
            .stop = t.translate("Rudozu", "Stop", "timer.stop"),
            .startThis = t.translate("Rudozu", "Start this timer", "timer.startThis"),
            .pauseThis = t.translate("Rudozu", "Pause this timer", "timer.pauseThis"),
            .resetThis = t.translate("Rudozu", "Reset this timer", "timer.resetThis"),
            .defaultName = [t](int number) -> QString {
                // With 3 the English text is "Timer 3". A translation may put the number elsewhere
                // or leave it out, which withArgument accepts.
                return withArgument(t.translate("Rudozu", "Timer %1", "timer.defaultName"), number);
            },
            .setting = {
                .title = t.translate("Rudozu", "Set Timer", "timer.setting.title"),
                .minutes = t.translate("Rudozu", "Min", "timer.setting.minutes"),
                .seconds = t.translate("Rudozu", "Sec", "timer.setting.seconds"),
                .set = t.translate("Rudozu", "Set", "timer.setting.set"),
                .pause = t.translate("Rudozu", "Pause", "timer.setting.pause"),
                .error = {
                    .title = t.translate("Rudozu", "Error", "timer.setting.error.title"),
                    .zeroSeconds = t.translate("Rudozu", "Cannot set to 0 seconds", "timer.setting.error.zeroSeconds"),
                },
            },
            .name = {
                .title = t.translate("Rudozu", "Enter Timer Name", "timer.name.title"),
                .hint = t.translate("Rudozu", "Please enter a timer name", "timer.name.hint"),
                .error = {
                    .tooLong = [t](int limit) -> QString {
                        // The same English words serve list.nameError.tooLong below. Only the key
                        // tells the two entries apart, so a language can word them differently.
                        return withArgument(t.translate("Rudozu", "Exceeds %1 characters", "timer.name.error.tooLong"), limit);
                    },
                },
            },
        },
        .list = {
            .new_ = t.translate("Rudozu", "Create New List", "list.new_"),
            .name = t.translate("Rudozu", "Enter list name", "list.name"),
            .rename = t.translate("Rudozu", "Please name this list", "list.rename"),
            .deleteNamed = [t](const QString &name) -> QString {
                // The quotes belong to the text, not to the name, so each language can bring its
                // own kind. The dialog title further down has the same words with a question mark
                // and is an entry of its own.
                return withArgument(t.translate("Rudozu", "Delete \"%1\"", "list.deleteNamed"), name);
            },
            .nameError = {
                .tooLong = [t](int limit) -> QString {
                    return withArgument(t.translate("Rudozu", "Exceeds %1 characters", "list.nameError.tooLong"), limit);
                },
                .duplicate = t.translate("Rudozu", "A timer list with this name already exists", "list.nameError.duplicate"),
            },
        },
        .import_ = {
            .title = t.translate("Rudozu", "Load Timer List", "import.title"),
            .fileFilter = t.translate("Rudozu", "Timer lists", "import.fileFilter"),
            .fromFile = t.translate("Rudozu", "From File", "import.fromFile"),
            .fromText = t.translate("Rudozu", "From Text", "import.fromText"),
            .enterText = t.translate("Rudozu", "Enter Text", "import.enterText"),
            .enterTextHint = t.translate("Rudozu", "Please enter text", "import.enterTextHint"),
            .error = {
                .cannotOpenFile = t.translate("Rudozu", "Cannot open file", "import.error.cannotOpenFile"),
                .cannotReadText = t.translate("Rudozu", "Cannot read text", "import.error.cannotReadText"),
                .corrupted = t.translate("Rudozu", "Data is corrupted", "import.error.corrupted"),
                .listNameMissing = t.translate("Rudozu", "The list's \"listName\" must be a text, but it is missing", "import.error.listNameMissing"),
                .listNameNotText = [t](const QString &type) -> QString {
                    // The argument names the type that was found instead of a text: "number" gives
                    // a sentence ending in "got number". When the member is absent there is no
                    // type to name, and listNameMissing above is the text for that.
                    return withArgument(t.translate("Rudozu", "The list's \"listName\" must be a text, got %1", "import.error.listNameNotText"), type);
                },
                .failed = t.translate("Rudozu", "Cannot load the timer list", "import.error.failed"),
            },
        },
        .export_ = {
            .title = t.translate("Rudozu", "Save This Timer List", "export.title"),
            .description = t.translate("Rudozu", "Copy this text or save it to a file", "export.description"),
            .error = {
                .noFolder = [t](const QString &name) -> QString {
                    // In the save errors the name comes first and the reason after the colon, but
                    // %1 marks its place, so a translation is free to turn the sentence round.
                    return withArgument(t.translate("Rudozu", "Cannot save \"%1\": the folder does not exist", "export.error.noFolder"), name);
                },
                .noPermission = [t](const QString &name) -> QString {
                    return withArgument(t.translate("Rudozu", "Cannot save \"%1\": you may not write in this folder", "export.error.noPermission"), name);
                },
                .diskFull = [t](const QString &name) -> QString {
                    return withArgument(t.translate("Rudozu", "Cannot save \"%1\": the disk is full", "export.error.diskFull"), name);
                },
                .badName = [t](const QString &name) -> QString {
                    return withArgument(t.translate("Rudozu", "Cannot save \"%1\": the file system does not accept this name", "export.error.badName"), name);
                },
                .isFolder = [t](const QString &name) -> QString {
                    // For a folder that already has the chosen name; a target folder that does not
                    // exist is noFolder's case.
                    return withArgument(t.translate("Rudozu", "Cannot save \"%1\": a folder has this name", "export.error.isFolder"), name);
                },
                .other = [t](const QString &name) -> QString {
                    // The general wording, which gives no cause beyond the failed write.
                    return withArgument(t.translate("Rudozu", "Cannot save \"%1\": the file could not be written", "export.error.other"), name);
                },
                .dialogFailed = t.translate("Rudozu", "The file dialog could not be shown", "export.error.dialogFailed"),
                .cannotShare = t.translate("Rudozu", "Cannot create the text of this timer list", "export.error.cannotShare"),
            },
        },
        .dialog = {
            .update = {
                .title = [t](const QString &name) -> QString {
                    // The function returns only the title; the question below it takes no name and
                    // is a plain text, fixed when the table is made.
                    return withArgument(t.translate("Rudozu", "Update \"%1\"?", "dialog.update.title"), name);
                },
                .content = t.translate("Rudozu", "A timer list with the same name already exists. Do you want to update it?", "dialog.update.content"),
            },
            .delete_ = {
                .title = [t](const QString &name) -> QString {
                    return withArgument(t.translate("Rudozu", "Delete \"%1\"?", "dialog.delete.title"), name);
                },
                .content = t.translate("Rudozu", "Are you sure you want to delete this timer list?", "dialog.delete.content"),
            },
            .replace = {
                .title = [t](const QString &name) -> QString {
                    // This one is about a file of the same name, whereas the update dialog above
                    // is about a timer list of the same name.
                    return withArgument(t.translate("Rudozu", "Replace \"%1\"?", "dialog.replace.title"), name);
                },
                .content = t.translate("Rudozu", "A file with this name already exists. Do you want to replace it?", "dialog.replace.content"),
            },
            .unsaved = {
                .title = t.translate("Rudozu", "Close without saving?", "dialog.unsaved.title"),
                .content = t.translate("Rudozu", "Timer lists cannot be saved. The latest changes will be lost if you close now.", "dialog.unsaved.content"),
                .closeAnyway = t.translate("Rudozu", "Close anyway", "dialog.unsaved.closeAnyway"),
            },
        },
        .common = {
            .cancel = t.translate("Rudozu", "Cancel", "common.cancel"),
            .ok = t.translate("Rudozu", "OK", "common.ok"),
            .import_ = t.translate("Rudozu", "Import", "common.import"),
            .export_ = t.translate("Rudozu", "Export", "common.export"),
            .copy = t.translate("Rudozu", "Copy", "common.copy"),
            .saveToFile = t.translate("Rudozu", "Save to File", "common.saveToFile"),
            .save = t.translate("Rudozu", "Save", "common.save"),
            .allFiles = t.translate("Rudozu", "All files", "common.allFiles"),
            .close = t.translate("Rudozu", "Close", "common.close"),
            .undo = t.translate("Rudozu", "Undo", "common.undo"),
            .menu = t.translate("Rudozu", "Menu", "common.menu"),
            .copyLink = t.translate("Rudozu", "Copy Link", "common.copyLink"),
        },
        .messages = {
            .copied = t.translate("Rudozu", "Copied to clipboard", "messages.copied"),
            .saved = t.translate("Rudozu", "Saved to file", "messages.saved"),
            .loaded = t.translate("Rudozu", "Timer list loaded", "messages.loaded"),
            .timerRemoved = t.translate("Rudozu", "Timer removed", "messages.timerRemoved"),
            .namedTimerRemoved = [t](const QString &name) -> QString {
                // The curly quotes are part of the source text, and so of the lookup key: with
                // straight quotes instead, the catalogue entry would no longer be found.
                return withArgument(t.translate("Rudozu", "“%1” removed", "messages.namedTimerRemoved"), name);
            },
            .leftHistory = [t](const QString &name) -> QString {
                return withArgument(t.translate("Rudozu", "“%1” left the history", "messages.leftHistory"), name);
            },
            .linkCopied = t.translate("Rudozu", "Link copied", "messages.linkCopied"),
            .stateUnreadable = [t](const QString &name) -> QString {
                // The argument is a place, not a list's name, so it ends the sentence without
                // quotes.
                return withArgument(t.translate("Rudozu", "Saved timer lists could not be read. Their data is kept in %1", "messages.stateUnreadable"), name);
            },
            .saveFailed = t.translate("Rudozu", "Timer lists cannot be saved", "messages.saveFailed"),
            .preferencesKeptAside = [t](const QString &name) -> QString {
                return withArgument(t.translate("Rudozu", "The preferences file could not be read in full. A copy is kept in %1", "messages.preferencesKeptAside"), name);
            },
            .preferencesNotAFile = [t](const QString &name) -> QString {
                // The marker opens the sentence here, so a path such as "a.conf" gives "a.conf is
                // not a regular file." and then the second sentence.
                return withArgument(t.translate("Rudozu", "%1 is not a regular file. Timer lists are not saved in this run", "messages.preferencesNotAFile"), name);
            },
        },
        .settings = {
            .title = t.translate("Rudozu", "Settings", "settings.title"),
            .sound = t.translate("Rudozu", "Sound", "settings.sound"),
            .vibration = t.translate("Rudozu", "Vibration", "settings.vibration"),
            .version = t.translate("Rudozu", "Version", "settings.version"),
            .privacyPolicy = t.translate("Rudozu", "Privacy Policy", "settings.privacyPolicy"),
        },
        .tutorial = {
            .show = t.translate("Rudozu", "Show Tutorial", "tutorial.show"),
            .listName = t.translate("Rudozu", "Name this list", "tutorial.listName"),
            .timerName = t.translate("Rudozu", "Name the timer", "tutorial.timerName"),
            .timerDuration = t.translate("Rudozu", "Set timer duration", "tutorial.timerDuration"),
            .addTimer = t.translate("Rudozu", "Add next timer", "tutorial.addTimer"),
            .start = t.translate("Rudozu", "START!", "tutorial.start"),
            .next = t.translate("Rudozu", "Click to continue", "tutorial.next"),
        },
        .notification = {
            .timerComplete = t.translate("Rudozu", "Timer Complete", "notification.timerComplete"),
            .startNext = t.translate("Rudozu", "Start next", "notification.startNext"),
            .stop = t.translate("Rudozu", "Stop", "notification.stop"),
            .open = t.translate("Rudozu", "Open", "notification.open"),
            .listFinished = t.translate("Rudozu", "List finished", "notification.listFinished"),
        },
        .totals = {
            .total = [t](const QString &time) -> QString {
                // The time arrives as finished text and is inserted as it is: "1:30" gives "Total
                // 1:30". Any formatting has to be done by the caller.
                return withArgument(t.translate("Rudozu", "Total %1", "totals.total"), time);
            },
            .ends = [t](const QString &time) -> QString {
                return withArgument(t.translate("Rudozu", "Ends %1", "totals.ends"), time);
            },
            .waiting = t.translate("Rudozu", "+ waiting", "totals.waiting"),
            .finished = [t](const QString &time) -> QString {
                // Shares the form of the two texts above; waiting, between them, takes no time and
                // is therefore a plain text.
                return withArgument(t.translate("Rudozu", "Finished %1", "totals.finished"), time);
            },
        },
        .alerts = {
            .noOutput = t.translate("Rudozu", "Alerts cannot sound: no audio output", "alerts.noOutput"),
            .missingFile = t.translate("Rudozu", "Alerts cannot sound: the sound file is missing", "alerts.missingFile"),
            .playerFailed = t.translate("Rudozu", "Alerts cannot sound: the sound could not be played", "alerts.playerFailed"),
        },
    };
}
