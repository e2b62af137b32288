#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class LocaleSettings;
class QJSEngine;
class QQmlEngine;
struct Translations;

// The string table of the current locale for QML: `Strings.tr` holds every
// plain text under its dotted key (Strings.tr.timer.setting.title,
// Strings.tr.dialog.delete.content); the parameterised texts are functions.
// `tr` and `language` notify when the locale changes. A binding that only
// calls one of the functions is not re-evaluated by a change of locale; read
// `language` in it too where that matters.
//
// The shell makes one over the application's locale and provides it to the
// engine; the QML singleton is that object.
//
// In QML write Strings.tr["import"].title and Strings.tr.common["import"]:
// after ".import" the QML lexer reads every later number of the file as a
// version number.
class AppStrings : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Strings)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(AppStrings)
    // Named "tr" for QML; the C++ accessor avoids QObject::tr().
    Q_PROPERTY(QVariantMap tr READ texts NOTIFY trChanged FINAL)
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
    // The table of the current locale.
    [[nodiscard]] const Translations &table() const;

    [[nodiscard]] QVariantMap texts() const { return m_texts; }
    // "en" or "ja".
    [[nodiscard]] QString language() const;

    Q_INVOKABLE QString defaultTimerName(int number) const;
    Q_INVOKABLE QString timerNameTooLong(int limit) const;
    Q_INVOKABLE QString listNameTooLong(int limit) const;
    Q_INVOKABLE QString updateTitle(const QString &name) const;
    Q_INVOKABLE QString deleteTitle(const QString &name) const;
    Q_INVOKABLE QString deleteNamed(const QString &name) const;
    // Where the tutorial stands: "2 / 5" for the second of five marks.
    Q_INVOKABLE static QString tutorialStep(int number, int count);

Q_SIGNALS:
    void trChanged();
    void languageChanged();

private:
    explicit AppStrings(std::unique_ptr<LocaleSettings> ownLocale);
    void follow();
    void reload();

    std::unique_ptr<LocaleSettings> m_ownLocale;
    LocaleSettings *m_locale;
    QVariantMap m_texts;
    QPointer<QQmlEngine> m_engine;
};
