#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class PreferencesStore;

// The tutorial's record in the preferences: once it has been finished or
// skipped it is not shown by itself again. Nothing is written while it runs,
// so a program closed mid-tutorial shows it again at the next start.
class TutorialModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application root")
    Q_DISABLE_COPY_MOVE(TutorialModel)

public:
    explicit TutorialModel(PreferencesStore &preferences, QObject *parent = nullptr);

    // Finishing and skipping record the same thing. A failed write is
    // logged; the tutorial then shows again at the next start.
    Q_INVOKABLE void markShown();

private:
    PreferencesStore &m_preferences;
};
