/*
 * Ties the language that QML reads to a LocaleSettings, borrowed or owned, and has the engine
 * retranslate its texts when the locale changes. provide() leaves the object in a property of the
 * engine, and create() picks it up from there when QML first needs the singleton, so provide() has
 * to run before that.
 */
#include "appstrings.h"

#include "localesettings.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {

constexpr char providedStringsProperty[] = "rudozuStrings";
} // namespace

AppStrings::AppStrings(LocaleSettings &locale, QObject *parent)
    : QObject(parent)
    , m_locale(&locale)
{
    follow();
}

// m_locale reads m_ownLocale, so m_ownLocale must stay declared first in the class.
AppStrings::AppStrings(std::unique_ptr<LocaleSettings> ownLocale)
    : m_ownLocale(std::move(ownLocale))
    , m_locale(m_ownLocale.get())
{
    follow();
}

AppStrings::~AppStrings() = default;

void AppStrings::follow()
{
    // Retranslating comes first, so a handler of languageChanged already finds the new texts.
    connect(m_locale, &LocaleSettings::localeChanged, this, [this] {
        // The qsTr() texts of the engine's screens follow the catalogue that
        // the locale installed.
        if (m_engine)
            m_engine->retranslate();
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
    // Without this the engine would own, and delete, an object that belongs to the caller of
    // provide().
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

QString AppStrings::language() const
{
    return AppLocales::languageCode(m_locale->locale());
}
