#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class LocaleSettings;

// The rules of the two name dialogs (a timer's name, the list's name): the
// input is trimmed at both ends and counted in UTF-16 code units; the error
// line is worked out afresh on every change of the text; "OK" only accepts a
// non-empty text without an error. A list name must also not be the name of
// a list in the history, unless it is the current list's own name (exact
// comparison). The error line speaks the language of the installed
// catalogue and is made again when `locale` (in QML that of the engine's
// Strings singleton) switches.
class NameModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(NameModel)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(
        QString currentName READ currentName WRITE setCurrentName NOTIFY currentNameChanged FINAL)
    Q_PROPERTY(
        QStringList takenNames READ takenNames WRITE setTakenNames NOTIFY takenNamesChanged FINAL)
    Q_PROPERTY(int limit READ limit NOTIFY kindChanged FINAL)
    // The error line; empty when there is none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY validityChanged FINAL)
    // Whether "OK" hands back a name.
    Q_PROPERTY(bool acceptable READ isAcceptable NOTIFY validityChanged FINAL)
    // The name "OK" hands back: the text trimmed at both ends.
    Q_PROPERTY(QString result READ result NOTIFY textChanged FINAL)

public:
    enum class Kind { TimerName, ListName };
    Q_ENUM(Kind)

    static constexpr int kTimerNameLimit = 50;
    static constexpr int kListNameLimit = 16;

    // For QML, which hands over the locale when it makes the object.
    explicit NameModel(QObject *parent = nullptr);
    // `locale` outlives the object; its switches renew the error line.
    explicit NameModel(const LocaleSettings &locale, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override { }

    [[nodiscard]] Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] QString currentName() const { return m_currentName; }
    void setCurrentName(const QString &name);
    [[nodiscard]] QStringList takenNames() const { return m_takenNames; }
    void setTakenNames(const QStringList &names);

    [[nodiscard]] int limit() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool isAcceptable() const;
    [[nodiscard]] QString result() const { return m_text.trimmed(); }

Q_SIGNALS:
    void kindChanged();
    void textChanged();
    void currentNameChanged();
    void takenNamesChanged();
    void validityChanged();

private:
    enum class Problem { None, TooLong, Duplicate };
    [[nodiscard]] Problem problem() const;
    void useLocale(const LocaleSettings *locale);

    QPointer<const LocaleSettings> m_locale;
    Kind m_kind = Kind::TimerName;
    QString m_text;
    QString m_currentName;
    QStringList m_takenNames;
};
