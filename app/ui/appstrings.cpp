#include "appstrings.h"

#include "localesettings.h"
#include "translations.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {

constexpr char providedStringsProperty[] = "rudozuStrings";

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
    QVariantMap child = map.value(group).toMap();
    insertNested(child, key.sliced(dot + 1), text);
    map.insert(group, child);
}

QVariantMap plainTexts(const Translations &table)
{
    QVariantMap texts;
    for (const QString &key : Translations::keys()) {
        const auto value = table.flatMapFunction(key);
        if (const auto *text = value ? std::get_if<QString>(&*value) : nullptr)
            insertNested(texts, key, *text);
    }
    return texts;
}

} // namespace

AppStrings::AppStrings(LocaleSettings &locale, QObject *parent)
    : QObject(parent)
    , m_locale(&locale)
{
    follow();
}

AppStrings::AppStrings(std::unique_ptr<LocaleSettings> ownLocale)
    : m_ownLocale(std::move(ownLocale))
    , m_locale(m_ownLocale.get())
{
    follow();
}

AppStrings::~AppStrings() = default;

void AppStrings::follow()
{
    reload();
    connect(m_locale, &LocaleSettings::localeChanged, this, [this] {
        reload();
        // The qsTr() texts of the engine's screens follow the catalogue that
        // the locale installed.
        if (m_engine)
            m_engine->retranslate();
        Q_EMIT trChanged();
        Q_EMIT languageChanged();
    });
}

void AppStrings::provide(QQmlEngine &engine, AppStrings *strings)
{
    engine.setProperty(providedStringsProperty, QVariant::fromValue<QObject *>(strings));
    if (strings)
        strings->m_engine = &engine;
}

AppStrings *AppStrings::create(QQmlEngine *engine, QJSEngine *)
{
    auto *strings = engine
        ? qobject_cast<AppStrings *>(engine->property(providedStringsProperty).value<QObject *>())
        : nullptr;
    if (!strings) {
        strings = new AppStrings(std::make_unique<LocaleSettings>());
        strings->m_engine = engine;
        return strings;
    }
    QJSEngine::setObjectOwnership(strings, QJSEngine::CppOwnership);
    return strings;
}

AppStrings *AppStrings::of(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    const int typeId = qmlTypeId("Rudozu", 1, 0, "Strings");
    return engine->singletonInstance<AppStrings *>(typeId);
}

const Translations &AppStrings::table() const
{
    return m_locale->translations();
}

QString AppStrings::language() const
{
    return AppLocales::languageCode(table().locale);
}

QString AppStrings::defaultTimerName(int number) const
{
    return table().timer.defaultName(number);
}

QString AppStrings::timerNameTooLong(int limit) const
{
    return table().timer.name.error.tooLong(limit);
}

QString AppStrings::listNameTooLong(int limit) const
{
    return table().list.nameError.tooLong(limit);
}

QString AppStrings::updateTitle(const QString &name) const
{
    return table().dialog.update.title(name);
}

QString AppStrings::deleteTitle(const QString &name) const
{
    return table().dialog.delete_.title(name);
}

QString AppStrings::deleteNamed(const QString &name) const
{
    return table().list.deleteNamed(name);
}

QString AppStrings::tutorialStep(int number, int count)
{
    return QStringLiteral("%1 / %2").arg(number).arg(count);
}

void AppStrings::reload()
{
    m_texts = plainTexts(table());
}
