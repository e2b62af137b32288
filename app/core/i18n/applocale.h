#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The locales the user interface is translated to. English is the base locale
// and the fallback for every device language that is not Japanese.
enum class AppLocale {
    en,
    ja,
};

// Facts about the supported locales and the rule that maps a device language
// onto one of them. Everything here is pure: no system locale is read.
class AppLocales
{
public:
    AppLocales() = delete;

    static constexpr AppLocale baseLocale = AppLocale::en;

    [[nodiscard]] static QList<AppLocale> supportedLocales();

    // "en" or "ja"; neither locale has a script or a region.
    [[nodiscard]] static QString languageCode(AppLocale locale);

    // The locale for one language tag: Japanese when the tag's language is
    // "ja" whatever its script and region ("ja", "ja-JP", "ja-Jpan-JP",
    // "ja_JP.UTF-8"), English for every other tag, an empty one and one that
    // cannot be read.
    [[nodiscard]] static AppLocale fromLanguageTag(QStringView tag);

    // The locale for the device's preferred languages, most preferred first:
    // only the first entry counts; an empty list gives English.
    [[nodiscard]] static AppLocale fromPreferredLanguages(const QStringList &languages);
};
