#pragma once

#include "applocale.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QTranslator;
#include <optional>

struct Translations;

// Chooses the locale of the user interface and keeps the string tables.
//
// The shell makes the application's one object and hands it to whatever
// speaks to the user. Start-up calls useDeviceLocale() before the first
// screen and watch() with the application object; from then on the choice
// follows the device: when that object receives QEvent::LocaleChange, the
// device's preferred languages are read again and the locale is chosen anew.
// Tables are built on first use and kept for the life of the process, so a
// reference to a table stays valid. The current locale's compiled catalogue
// is installed in the application (when there is one), so that tr() and
// qsTr() speak the same language as the tables.
class LocaleSettings : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocaleSettings)

public:
    // The device's preferred languages, most preferred first.
    using LanguageSource = std::function<QStringList()>;

    explicit LocaleSettings(QObject *parent = nullptr);
    ~LocaleSettings() override;

    // The system's UI languages (QLocale::system().uiLanguages(), or its name
    // when that list is empty).
    [[nodiscard]] static QStringList systemLanguages();

    // Replaces the source of the device's preferred languages; an empty
    // function restores systemLanguages().
    void setLanguageSource(LanguageSource source);

    // Chooses the locale from the first preferred language of the device
    // (Japanese for any "ja" tag, English for everything else), makes it
    // current and follows the device from now on. Returns the chosen locale.
    AppLocale useDeviceLocale();

    // Reads the device's languages again whenever `application` (the
    // application object, which Qt tells of the system's locale changes)
    // receives QEvent::LocaleChange, while the locale follows the device.
    void watch(QObject &application);

    // Makes a locale current. With followDevice false, a later change of the
    // device's languages leaves the locale alone.
    void setLocale(AppLocale locale, bool followDevice = false);

    // Nothing until a locale has been chosen.
    [[nodiscard]] std::optional<AppLocale> currentLocale() const { return m_current; }
    [[nodiscard]] bool followsDevice() const { return m_followDevice; }

    // The table of the current locale, English while none is chosen.
    [[nodiscard]] const Translations &translations() const;
    // The table of a locale, built now if it has not been yet.
    [[nodiscard]] const Translations &translations(AppLocale locale);

Q_SIGNALS:
    void localeChanged(AppLocale locale);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void installCatalogue(AppLocale locale);

    std::array<std::unique_ptr<const Translations>, 2> m_tables;
    std::array<std::shared_ptr<QTranslator>, 2> m_catalogues;
    QTranslator *m_installed = nullptr;
    std::optional<AppLocale> m_current;
    bool m_followDevice = false;
    LanguageSource m_languageSource;
    QPointer<QObject> m_watchedApplication;
};
