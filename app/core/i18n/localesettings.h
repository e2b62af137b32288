#pragma once

#include "applocale.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QTranslator;

// Chooses the locale of the user interface and installs its catalogue.
//
// The program's texts are written in English in the sources (tr() in C++,
// qsTr() in QML) and translated by the compiled catalogue of the current
// locale (i18n/rudozu_<language>.ts, embedded as :/i18n/rudozu_<language>.qm),
// which this class installs in the application; English needs none.
//
// The shell makes the application's one object. Start-up calls
// useDeviceLocale() before the first screen and watch() with the application
// object; from then on the choice follows the device: when that object
// receives QEvent::LocaleChange, the device's preferred languages are read
// again and the locale is chosen anew. (A Linux session delivers no such
// event while the program runs: a new desktop language applies from the next
// login, so there the language is the one chosen at start.) Texts made
// before a switch keep their language; whoever shows one for long listens to
// localeChanged() and makes it again.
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

    // The compiled catalogue of a locale, embedded in the program; nothing for
    // English, the source language, and for a catalogue that cannot be loaded
    // (whose texts then stay English).
    [[nodiscard]] static std::shared_ptr<QTranslator> loadCatalogue(AppLocale locale);

    // Makes loadCatalogue() give `catalogue` for `locale` from now on, instead
    // of the embedded one (null: the embedded one again). For tests that run
    // the screens under a generated catalogue; a catalogue already loaded by
    // a LocaleSettings stays with it.
    static void replaceCatalogue(AppLocale locale, std::shared_ptr<QTranslator> catalogue);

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

    // Makes a locale current and installs its catalogue. With followDevice
    // false, a later change of the device's languages leaves the locale alone.
    void setLocale(AppLocale locale, bool followDevice = false);

    // Nothing until a locale has been chosen.
    [[nodiscard]] std::optional<AppLocale> currentLocale() const { return m_current; }
    // The current locale, English while none is chosen.
    [[nodiscard]] AppLocale locale() const { return m_current.value_or(AppLocales::baseLocale); }
    [[nodiscard]] bool followsDevice() const { return m_followDevice; }

Q_SIGNALS:
    // The new locale's catalogue is installed: tr() speaks its language.
    void localeChanged(AppLocale locale);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void installCatalogue(AppLocale locale);

    std::array<std::shared_ptr<QTranslator>, 2> m_catalogues;
    std::array<bool, 2> m_loaded {};
    QTranslator *m_installed = nullptr;
    std::optional<AppLocale> m_current;
    bool m_followDevice = false;
    LanguageSource m_languageSource;
    QPointer<QObject> m_watchedApplication;
};
