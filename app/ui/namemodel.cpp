/*
 * Judges a name as it is typed. The setters store their input and signal validityChanged, upon
 * which QML reads errorText and acceptable again. Both are computed on demand from problem(), so
 * no stored verdict can go stale.
 */
#include "namemodel.h"

#include "appstrings.h"
#include "localesettings.h"

#include <QQmlEngine>

NameModel::NameModel(QObject *parent)
    : QObject(parent)
{ }

NameModel::NameModel(const LocaleSettings &locale, QObject *parent)
    : QObject(parent)
{
    useLocale(&locale);
}

// The QML engine calls this before it sets the object's properties. Without an AppStrings for the
// engine, m_locale stays null and a language switch does not renew the error line.
void NameModel::classBegin()
{
    if (const AppStrings *strings = AppStrings::of(qmlEngine(this)))
        useLocale(&strings->locale());
}

void NameModel::useLocale(const LocaleSettings *locale)
{
    if (m_locale)
        disconnect(m_locale, nullptr, this, nullptr);
    m_locale = locale;
    // The error line speaks the current language.
    if (m_locale)
        connect(m_locale, &LocaleSettings::localeChanged, this, &NameModel::validityChanged);
}

void NameModel::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT kindChanged();
    Q_EMIT validityChanged();
}

void NameModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    Q_EMIT validityChanged();
}

void NameModel::setCurrentName(const QString &name)
{
    if (name == m_currentName)
        return;
    m_currentName = name;
    Q_EMIT currentNameChanged();
    Q_EMIT validityChanged();
}

void NameModel::setTakenNames(const QStringList &names)
{
    if (names == m_takenNames)
        return;
    m_takenNames = names;
    Q_EMIT takenNamesChanged();
    Q_EMIT validityChanged();
}

int NameModel::limit() const
{
    return m_kind == Kind::ListName ? kListNameLimit : kTimerNameLimit;
}

NameModel::Problem NameModel::problem() const
{
    const QString name = result();
    // Length is judged first, so a list name that is both too long and taken reports TooLong. The
    // trimmed text counts: 16 letters with spaces around them pass as a list name, 17 do not.
    if (name.size() > limit())
        return Problem::TooLong;
    if (m_kind == Kind::ListName && !name.isEmpty() && name != m_currentName
        && m_takenNames.contains(name))
        return Problem::Duplicate;
    return Problem::None;
}

QString NameModel::errorText() const
{
    const Problem found = problem();
    switch (found) {
    case Problem::None:
        return {};
    case Problem::TooLong:
        return m_kind == Kind::ListName
            ? tr("Exceeds %1 characters", "list.nameError.tooLong").arg(limit())
            : tr("Exceeds %1 characters", "timer.name.error.tooLong").arg(limit());
    case Problem::Duplicate:
        return tr("A timer list with this name already exists", "list.nameError.duplicate");
    }
    return {};
}

bool NameModel::isAcceptable() const
{
    // Empty text is not a Problem and shows no error line, so it has to be refused here.
    return !result().isEmpty() && problem() == Problem::None;
}
