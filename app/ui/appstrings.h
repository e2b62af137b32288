#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class LocaleSettings;
class QJSEngine;
class QQmlEngine;

// The locale of the user interface for QML: `Strings.language` ("en" or
// "ja") notifies when the locale changes. The screens' texts are qsTr() texts
// from the catalogue that the locale installs; on a change of locale the
// engine that made this object is retranslated, so that they follow.
//
// The shell makes one over the application's locale and provides it to the
// engine; the QML singleton is that object.
class AppStrings : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Strings)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(AppStrings)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged FINAL)

public:
    // Follows `locale`, which outlives it. No default argument: QML would
    // construct its own singleton instead of calling create().
    AppStrings(LocaleSettings &locale, QObject *parent);
    ~AppStrings() override;

    // Hands `strings` to the QML singleton of `engine`; the caller keeps it.
    static void provide(QQmlEngine &engine, AppStrings *strings);
    // The strings provided to `engine`, or else strings of the engine's own
    // over a locale of their own (English until one is chosen).
    static AppStrings *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // The QML singleton of `engine`, made now if QML has not used it yet;
    // null without an engine.
    [[nodiscard]] static AppStrings *of(QQmlEngine *engine);

    [[nodiscard]] LocaleSettings &locale() const { return *m_locale; }

    // "en" or "ja".
    [[nodiscard]] QString language() const;

Q_SIGNALS:
    void languageChanged();

private:
    explicit AppStrings(std::unique_ptr<LocaleSettings> ownLocale);
    void follow();

    std::unique_ptr<LocaleSettings> m_ownLocale;
    LocaleSettings *m_locale;
    QPointer<QQmlEngine> m_engine;
};
