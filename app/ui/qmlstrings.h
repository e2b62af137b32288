#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The string table of the current locale for QML: `Strings.tr` holds every
// plain text under its dotted key (Strings.tr.timer.setting.title,
// Strings.tr.dialog.delete.content); the parameterised texts are functions.
// `tr` and `language` notify when the locale changes. A binding that only
// calls one of the functions is not re-evaluated by a change of locale; read
// `language` in it too where that matters.
//
// In QML write Strings.tr["import"].title and Strings.tr.common["import"]:
// after ".import" the QML lexer reads every later number of the file as a
// version number.
//
// (The file is not called strings.h: that would shadow the C header.)
class Strings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(Strings)
    // Named "tr" for QML; the C++ accessor avoids QObject::tr().
    Q_PROPERTY(QVariantMap tr READ texts NOTIFY trChanged FINAL)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged FINAL)

public:
    [[nodiscard]] static Strings *instance();
    // The process-wide object; QML does not own it.
    static Strings *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] QVariantMap texts() const { return m_texts; }
    // "en" or "ja".
    [[nodiscard]] QString language() const;

    Q_INVOKABLE QString defaultTimerName(int number) const;
    Q_INVOKABLE QString timerNameTooLong(int limit) const;
    Q_INVOKABLE QString listNameTooLong(int limit) const;
    Q_INVOKABLE QString updateTitle(const QString &name) const;
    Q_INVOKABLE QString deleteTitle(const QString &name) const;

Q_SIGNALS:
    void trChanged();
    void languageChanged();

private:
    Strings();
    void reload();

    QVariantMap m_texts;
};
