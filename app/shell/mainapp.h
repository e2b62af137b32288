#pragma once

#include "clock.h"
#include "dialogprompts.h"
#include "mainwidgetstate.h"
#include "settings.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The application root: the objects that live for the whole run and what the
// root view needs from them. The application's display name follows the
// current language.
class MainApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created at start-up")
    Q_DISABLE_COPY_MOVE(MainApp)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged FINAL)
    Q_PROPERTY(SettingsNotifier *settings READ settings CONSTANT FINAL)
    Q_PROPERTY(MainWidgetState *mainState READ mainState CONSTANT FINAL)
    Q_PROPERTY(DialogPrompts *prompts READ prompts CONSTANT FINAL)

public:
    // The main screen's state uses the platform's registered services and
    // follows the application's lifecycle.
    explicit MainApp(QObject *parent = nullptr);
    ~MainApp() override;

    [[nodiscard]] QString title() const;
    [[nodiscard]] SettingsNotifier *settings() const;
    [[nodiscard]] MainWidgetState *mainState() const { return m_mainState.get(); }
    // The questions of the list flows, for the screens' dialogs to answer.
    [[nodiscard]] DialogPrompts *prompts() const { return m_prompts; }

Q_SIGNALS:
    void titleChanged();

private:
    void applyLocale();

    SystemClock m_clock;
    QtScheduler m_scheduler;
    DialogPrompts *m_prompts;
    // Declared after what it uses, so it goes first.
    std::unique_ptr<MainWidgetState> m_mainState;
};
