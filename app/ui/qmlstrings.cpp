/*
 * Turns the current locale's table into nested maps that QML can read by dotted path. The
 * constructor fills m_texts, and each locale change rebuilds it before signalling. Texts with
 * parameters stay out of the map; the methods fetch them from t() at each call.
 */
#include "qmlstrings.h"

#include "localesettings.h"
#include "translations.h"

#include <QJSEngine>

namespace {

// Nests the plain texts by the segments of their keys: "timer.setting.title"
// becomes map["timer"]["setting"]["title"].
void insertNested(QVariantMap &map, QStringView key, const QString &text)
{
    const qsizetype dot = key.indexOf(u'.');
    if (dot < 0) {
        map.insert(key.toString(), text);
        return;
    }
    const QString group = key.first(dot).toString();
    // This is a copy, so the child has to be inserted again after the recursion. A group met for
    // the first time starts as an empty map.
    QVariantMap child = map.value(group).toMap();
    insertNested(child, key.sliced(dot + 1), text);
    map.insert(group, child);
}

QVariantMap plainTexts(const Translations &table)
{
    QVariantMap texts;
    for (const QString &key : Translations::keys()) {
        const auto value = table.flatMapFunction(key);
        // Entries without a value or with something other than a QString are skipped.
        if (const auto *text = value ? std::get_if<QString>(&*value) : nullptr)
            insertNested(texts, key, *text);
    }
    return texts;
}

} // namespace

Strings::Strings()
{
    reload();
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, [this] {
        // The reload comes first, since bindings read the map again when trChanged arrives.
        reload();
        Q_EMIT trChanged();
        Q_EMIT languageChanged();
    });
}

Strings *Strings::instance()
{
    static Strings strings;
    return &strings;
}

Strings *Strings::create(QQmlEngine *, QJSEngine *)
{
    Strings *strings = instance();
    // The object is a static local, so the engine's garbage collector must not delete it.
    QJSEngine::setObjectOwnership(strings, QJSEngine::CppOwnership);
    return strings;
}

QString Strings::language() const
{
    return AppLocaleUtils::languageCode(t().locale);
}

QString Strings::defaultTimerName(int number) const
{
    return t().timer.defaultName(number);
}

QString Strings::timerNameTooLong(int limit) const
{
    return t().timer.name.error.tooLong(limit);
}

QString Strings::listNameTooLong(int limit) const
{
    return t().list.nameError.tooLong(limit);
}

QString Strings::updateTitle(const QString &name) const
{
    return t().dialog.update.title(name);
}

QString Strings::deleteTitle(const QString &name) const
{
    return t().dialog.delete_.title(name);
}

void Strings::reload()
{
    m_texts = plainTexts(t());
}
