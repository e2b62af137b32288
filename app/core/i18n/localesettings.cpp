/*
 * Picks the interface locale from the device's languages and keeps the matching translator
 * installed in the application. The first choice and a later locale change both pass through
 * useDeviceLocale(), which hands the locale to setLocale(); that records it, swaps the translators
 * and only then signals the change. Loaded translators are cached per locale in the object, while
 * the replacements made by replaceCatalogue() are shared by the whole process and must be in place
 * before a locale's first installation.
 */
#include "localesettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include <map>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcI18n, "rudozu.i18n", QtInfoMsg)

namespace {

std::size_t localeIndex(AppLocale locale)
{
    // The value indexes m_catalogues and m_loaded (en 0, ja 1), so a further locale needs larger
    // arrays.
    return static_cast<std::size_t>(locale);
}

std::map<AppLocale, std::shared_ptr<QTranslator>> &replacedCatalogues()
{
    static std::map<AppLocale, std::shared_ptr<QTranslator>> catalogues;
    return catalogues;
}

} // namespace

LocaleSettings::LocaleSettings(QObject *parent)
    : QObject(parent)
{ }

LocaleSettings::~LocaleSettings()
{
    // The translator must leave the application before m_catalogues, which keeps it alive, is
    // destroyed.
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_installed);
}

QStringList LocaleSettings::systemLanguages()
{
    const QLocale system = QLocale::system();
    QStringList languages = system.uiLanguages();
    if (languages.isEmpty())
        languages.append(system.name());
    return languages;
}

void LocaleSettings::replaceCatalogue(AppLocale locale, std::shared_ptr<QTranslator> catalogue)
{
    if (catalogue)
        replacedCatalogues()[locale] = std::move(catalogue);
    else
        replacedCatalogues().erase(locale);
}

std::shared_ptr<QTranslator> LocaleSettings::loadCatalogue(AppLocale locale)
{
    if (const auto replaced = replacedCatalogues().find(locale);
        replaced != replacedCatalogues().end())
        return replaced->second;
    if (locale == AppLocales::baseLocale)
        return nullptr;
    const QString path = u":/i18n/rudozu_"_s + AppLocales::languageCode(locale) + u".qm"_s;
    auto translator = std::make_shared<QTranslator>();
    if (!translator->load(path) || translator->isEmpty()) {
        qCWarning(lcI18n) << "cannot load the catalogue" << path << "- using English texts";
        return nullptr;
    }
    return translator;
}

void LocaleSettings::setLanguageSource(LanguageSource source)
{
    m_languageSource = std::move(source);
}

AppLocale LocaleSettings::useDeviceLocale()
{
    const QStringList languages = m_languageSource ? m_languageSource() : systemLanguages();
    const AppLocale locale = AppLocales::fromPreferredLanguages(languages);
    qCDebug(lcI18n) << "device languages" << languages << "->" << AppLocales::languageCode(locale);
    setLocale(locale, true);
    return locale;
}

void LocaleSettings::setLocale(AppLocale locale, bool followDevice)
{
    // Set before the early return, so that choosing the current locale by hand still stops
    // following the device.
    m_followDevice = followDevice;
    // While nothing is chosen m_current is empty and equals no locale, so even English goes
    // through once and is signalled.
    if (m_current == locale)
        return;
    m_current = locale;
    installCatalogue(locale);
    Q_EMIT localeChanged(locale);
}

void LocaleSettings::installCatalogue(AppLocale locale)
{
    // The application must exist before a locale is chosen: setLocale() has already recorded the
    // locale, and choosing the same one again returns before it gets here.
    if (!QCoreApplication::instance())
        return;
    if (m_installed)
        QCoreApplication::removeTranslator(m_installed);
    // English texts are the source texts: no catalogue is needed for them.
    const std::size_t index = localeIndex(locale);
    // The flag marks the attempt, not its success: a null result, as for English or a failed load,
    // is kept and not tried again.
    if (!m_loaded[index]) {
        m_catalogues[index] = loadCatalogue(locale);
        m_loaded[index] = true;
    }
    m_installed = m_catalogues[index].get();
    if (m_installed && !QCoreApplication::installTranslator(m_installed))
        m_installed = nullptr;
}

void LocaleSettings::watch(QObject &application)
{
    if (&application == m_watchedApplication)
        return;
    // The QPointer turns null when the watched object is destroyed, so no dangling pointer is used
    // here.
    if (m_watchedApplication)
        m_watchedApplication->removeEventFilter(this);
    application.installEventFilter(this);
    m_watchedApplication = &application;
}

bool LocaleSettings::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object also sees the events of every other
    // object of its thread; only the application's own locale change counts.
    if (event->type() == QEvent::LocaleChange && watched == m_watchedApplication && m_followDevice)
        useDeviceLocale();
    return QObject::eventFilter(watched, event);
}
