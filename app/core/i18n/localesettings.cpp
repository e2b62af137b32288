#include "localesettings.h"

#include "translations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcI18n, "rudozu.i18n", QtInfoMsg)

namespace {

std::size_t tableIndex(AppLocale locale)
{
    return static_cast<std::size_t>(locale);
}

} // namespace

LocaleSettings::LocaleSettings(QObject *parent)
    : QObject(parent)
{
    // English is the fallback, so it is there from the start.
    m_tables[tableIndex(AppLocale::en)] = AppLocales::buildSync(AppLocale::en);
}

LocaleSettings::~LocaleSettings()
{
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
    // Build before switching, so that listeners find the table ready.
    (void)translations(locale);
    m_followDevice = followDevice;
    if (m_current == locale)
        return;
    m_current = locale;
    installCatalogue(locale);
    Q_EMIT localeChanged(locale);
}

const Translations &LocaleSettings::translations() const
{
    // A current locale always has its table: setLocale() builds it first.
    return *m_tables[tableIndex(m_current.value_or(AppLocales::baseLocale))];
}

const Translations &LocaleSettings::translations(AppLocale locale)
{
    auto &table = m_tables[tableIndex(locale)];
    if (!table) {
        m_catalogues[tableIndex(locale)] = loadCatalogue(locale);
        table = std::make_unique<const Translations>(
            makeTranslations(locale, m_catalogues[tableIndex(locale)]));
    }
    return *table;
}

void LocaleSettings::installCatalogue(AppLocale locale)
{
    if (!QCoreApplication::instance())
        return;
    if (m_installed)
        QCoreApplication::removeTranslator(m_installed);
    // English texts are the source texts: no catalogue is needed for them.
    m_installed = m_catalogues[tableIndex(locale)].get();
    if (m_installed && !QCoreApplication::installTranslator(m_installed))
        m_installed = nullptr;
}

void LocaleSettings::watch(QObject &application)
{
    if (&application == m_watchedApplication)
        return;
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
