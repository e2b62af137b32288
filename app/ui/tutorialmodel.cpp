#include "tutorialmodel.h"

#include "preferencesstore.h"
#include "savedstate.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTutorial, "rudozu.tutorial", QtInfoMsg)

TutorialModel::TutorialModel(PreferencesStore &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{ }

void TutorialModel::markShown()
{
    if (!m_preferences.setBool(SavedState::tutorialShownKey, true))
        qCWarning(lcTutorial) << "the tutorial's record did not reach the disk";
}
