/*
 * Looks up texts by their dotted key and lists the keys. Both jobs walk the same visitor list:
 * flatMapFunction() compares each key and converts the matching member, while keys() collects the
 * keys and ignores the members. A plain text comes back as a QString; a parameterised one is
 * wrapped in a function that takes a QVariant and converts it to the int or string the member
 * expects. The list is written by hand, so a text added to the tree can be found by key only once
 * it has its line here.
 */
#include "translations.h"

using namespace Qt::StringLiterals;

namespace {

// The one list that ties each dotted key to its member. The visitor is called
// with the key and either a QString or one of the text-making functions.
template<typename Visitor> void visitTexts(const Translations &tr, Visitor &&visit)
{
    // The order of these calls is the order in which keys() returns the keys. The visitor gets the
    // members by reference, so it must copy whatever it keeps.
    visit(u"appName"_s, tr.appName);

    visit(u"timer.reset"_s, tr.timer.reset);
    visit(u"timer.add"_s, tr.timer.add);
    visit(u"timer.delete"_s, tr.timer.delete_);
    visit(u"timer.start"_s, tr.timer.start);
    visit(u"timer.stop"_s, tr.timer.stop);
    visit(u"timer.startThis"_s, tr.timer.startThis);
    visit(u"timer.pauseThis"_s, tr.timer.pauseThis);
    visit(u"timer.resetThis"_s, tr.timer.resetThis);
    // This member is a function taking an int, and that type selects the int overload of
    // toFlatValue(); the QString members around it select the plain-text one.
    visit(u"timer.defaultName"_s, tr.timer.defaultName);
    visit(u"timer.setting.title"_s, tr.timer.setting.title);
    visit(u"timer.setting.minutes"_s, tr.timer.setting.minutes);
    visit(u"timer.setting.seconds"_s, tr.timer.setting.seconds);
    visit(u"timer.setting.set"_s, tr.timer.setting.set);
    visit(u"timer.setting.pause"_s, tr.timer.setting.pause);
    visit(u"timer.setting.error.title"_s, tr.timer.setting.error.title);
    visit(u"timer.setting.error.zeroSeconds"_s, tr.timer.setting.error.zeroSeconds);
    visit(u"timer.name.title"_s, tr.timer.name.title);
    visit(u"timer.name.hint"_s, tr.timer.name.hint);
    // Looked up by key, the limit arrives as a QVariant: one holding 16 becomes the int 16, and
    // the English table answers "Exceeds 16 characters".
    visit(u"timer.name.error.tooLong"_s, tr.timer.name.error.tooLong);

    visit(u"list.new_"_s, tr.list.new_);
    visit(u"list.name"_s, tr.list.name);
    visit(u"list.rename"_s, tr.list.rename);
    // A function taking a QString, so the last overload of toFlatValue() wraps it and passes the
    // argument on as text.
    visit(u"list.deleteNamed"_s, tr.list.deleteNamed);
    visit(u"list.nameError.tooLong"_s, tr.list.nameError.tooLong);
    visit(u"list.nameError.duplicate"_s, tr.list.nameError.duplicate);

    visit(u"import.title"_s, tr.import_.title);
    visit(u"import.fileFilter"_s, tr.import_.fileFilter);
    visit(u"import.fromFile"_s, tr.import_.fromFile);
    visit(u"import.fromText"_s, tr.import_.fromText);
    visit(u"import.enterText"_s, tr.import_.enterText);
    visit(u"import.enterTextHint"_s, tr.import_.enterTextHint);
    visit(u"import.error.cannotOpenFile"_s, tr.import_.error.cannotOpenFile);
    visit(u"import.error.cannotReadText"_s, tr.import_.error.cannotReadText);
    visit(u"import.error.corrupted"_s, tr.import_.error.corrupted);
    visit(u"import.error.listNameMissing"_s, tr.import_.error.listNameMissing);
    // The argument is the name of a JSON type, for example "null", and travels as a string just as
    // list names do.
    visit(u"import.error.listNameNotText"_s, tr.import_.error.listNameNotText);
    visit(u"import.error.failed"_s, tr.import_.error.failed);

    visit(u"export.title"_s, tr.export_.title);
    visit(u"export.description"_s, tr.export_.description);
    // This key and the five after it need the file's path, while the last two export errors are
    // plain texts, so a caller has to check which alternative of FlatValue it received.
    visit(u"export.error.noFolder"_s, tr.export_.error.noFolder);
    visit(u"export.error.noPermission"_s, tr.export_.error.noPermission);
    visit(u"export.error.diskFull"_s, tr.export_.error.diskFull);
    visit(u"export.error.badName"_s, tr.export_.error.badName);
    visit(u"export.error.isFolder"_s, tr.export_.error.isFolder);
    visit(u"export.error.other"_s, tr.export_.error.other);
    visit(u"export.error.dialogFailed"_s, tr.export_.error.dialogFailed);
    visit(u"export.error.cannotShare"_s, tr.export_.error.cannotShare);

    visit(u"dialog.update.title"_s, tr.dialog.update.title);
    visit(u"dialog.update.content"_s, tr.dialog.update.content);
    visit(u"dialog.delete.title"_s, tr.dialog.delete_.title);
    visit(u"dialog.delete.content"_s, tr.dialog.delete_.content);
    visit(u"dialog.replace.title"_s, tr.dialog.replace.title);
    visit(u"dialog.replace.content"_s, tr.dialog.replace.content);
    visit(u"dialog.unsaved.title"_s, tr.dialog.unsaved.title);
    visit(u"dialog.unsaved.content"_s, tr.dialog.unsaved.content);
    visit(u"dialog.unsaved.closeAnyway"_s, tr.dialog.unsaved.closeAnyway);

    visit(u"common.cancel"_s, tr.common.cancel);
    visit(u"common.ok"_s, tr.common.ok);
    visit(u"common.import"_s, tr.common.import_);
    visit(u"common.export"_s, tr.common.export_);
    visit(u"common.copy"_s, tr.common.copy);
    visit(u"common.saveToFile"_s, tr.common.saveToFile);
    visit(u"common.save"_s, tr.common.save);
    visit(u"common.allFiles"_s, tr.common.allFiles);
    visit(u"common.close"_s, tr.common.close);
    visit(u"common.undo"_s, tr.common.undo);
    visit(u"common.menu"_s, tr.common.menu);
    visit(u"common.copyLink"_s, tr.common.copyLink);

    visit(u"messages.copied"_s, tr.messages.copied);
    visit(u"messages.saved"_s, tr.messages.saved);
    visit(u"messages.loaded"_s, tr.messages.loaded);
    visit(u"messages.timerRemoved"_s, tr.messages.timerRemoved);
    visit(u"messages.namedTimerRemoved"_s, tr.messages.namedTimerRemoved);
    visit(u"messages.leftHistory"_s, tr.messages.leftHistory);
    visit(u"messages.linkCopied"_s, tr.messages.linkCopied);
    visit(u"messages.stateUnreadable"_s, tr.messages.stateUnreadable);
    visit(u"messages.saveFailed"_s, tr.messages.saveFailed);
    visit(u"messages.preferencesKeptAside"_s, tr.messages.preferencesKeptAside);
    visit(u"messages.preferencesNotAFile"_s, tr.messages.preferencesNotAFile);

    visit(u"settings.title"_s, tr.settings.title);
    visit(u"settings.sound"_s, tr.settings.sound);
    visit(u"settings.vibration"_s, tr.settings.vibration);
    visit(u"settings.version"_s, tr.settings.version);
    visit(u"settings.privacyPolicy"_s, tr.settings.privacyPolicy);

    visit(u"tutorial.show"_s, tr.tutorial.show);
    visit(u"tutorial.listName"_s, tr.tutorial.listName);
    visit(u"tutorial.timerName"_s, tr.tutorial.timerName);
    visit(u"tutorial.timerDuration"_s, tr.tutorial.timerDuration);
    visit(u"tutorial.addTimer"_s, tr.tutorial.addTimer);
    visit(u"tutorial.start"_s, tr.tutorial.start);
    visit(u"tutorial.next"_s, tr.tutorial.next);

    visit(u"notification.timerComplete"_s, tr.notification.timerComplete);
    visit(u"notification.startNext"_s, tr.notification.startNext);
    visit(u"notification.stop"_s, tr.notification.stop);
    visit(u"notification.open"_s, tr.notification.open);
    visit(u"notification.listFinished"_s, tr.notification.listFinished);

    // The time is passed on as a finished string; nothing on this path formats it.
    visit(u"totals.total"_s, tr.totals.total);
    visit(u"totals.ends"_s, tr.totals.ends);
    visit(u"totals.waiting"_s, tr.totals.waiting);
    visit(u"totals.finished"_s, tr.totals.finished);

    visit(u"alerts.noOutput"_s, tr.alerts.noOutput);
    visit(u"alerts.missingFile"_s, tr.alerts.missingFile);
    visit(u"alerts.playerFailed"_s, tr.alerts.playerFailed);
}

// Turns a member of the tree into what flatMapFunction hands out. The
// functions are copied, so the result does not depend on the table's life.
Translations::FlatValue toFlatValue(const QString &text)
{
    // The text becomes the QString alternative of the variant. QString shares its data implicitly,
    // so the copy is cheap and stays valid after the table is gone.
    return text;
}

Translations::FlatValue toFlatValue(const std::function<QString(int)> &make)
{
    // toInt() gives 0 for an argument that is not a number, so "abc" makes the text for 0 and
    // reports no error.
    return Translations::TextFunction(
        [make](const QVariant &argument) { return make(argument.toInt()); });
}

Translations::FlatValue toFlatValue(const std::function<QString(const QString &)> &make)
{
    // toString() turns a number into its digits and gives an empty string for a type without a
    // text form; the text is then made around an empty name.
    return Translations::TextFunction(
        [make](const QVariant &argument) { return make(argument.toString()); });
}

} // namespace

std::optional<Translations::FlatValue> Translations::flatMapFunction(const QString &dottedKey) const
{
    std::optional<FlatValue> found;
    // visitTexts() cannot be stopped early, so the whole list is walked. Testing found first skips
    // the comparisons after a match and would keep the first member if a key stood twice.
    visitTexts(*this, [&](const QString &key, const auto &member) {
        if (!found && key == dottedKey)
            found = toFlatValue(member);
    });
    // Still empty for an unknown key, the empty key included. The comparison is exact and
    // case-sensitive: "Timer.reset" finds nothing.
    return found;
}

const QStringList &Translations::keys()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The language makes this initialisation run once even when threads call at the same
    // time.
    static const QStringList all = [] {
        QStringList keys;
        // A default-made table is enough because only the keys are read. Its function members are
        // empty, so calling one here would throw.
        visitTexts(Translations {}, [&](const QString &key, const auto &) { keys.append(key); });
        return keys;
    }();
    return all;
}
