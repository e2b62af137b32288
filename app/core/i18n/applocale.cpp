#include "applocale.h"

using namespace Qt::StringLiterals;

QList<AppLocale> AppLocales::supportedLocales()
{
    return { AppLocale::en, AppLocale::ja };
}

QString AppLocales::languageCode(AppLocale locale)
{
    switch (locale) {
    case AppLocale::en:
        return u"en"_s;
    case AppLocale::ja:
        return u"ja"_s;
    }
    Q_UNREACHABLE();
    return u"en"_s;
}

AppLocale AppLocales::fromLanguageTag(QStringView tag)
{
    // The language subtag runs up to the first separator of a BCP 47 tag
    // ("ja-JP") or of a POSIX locale name ("ja_JP.UTF-8", "ja@euro").
    qsizetype end = 0;
    while (end < tag.size() && !QStringView(u"-_.@").contains(tag[end]))
        ++end;
    const QStringView language = tag.first(end);
    return language.compare(u"ja", Qt::CaseInsensitive) == 0 ? AppLocale::ja : AppLocale::en;
}

AppLocale AppLocales::fromPreferredLanguages(const QStringList &languages)
{
    return languages.isEmpty() ? baseLocale : fromLanguageTag(languages.constFirst());
}
