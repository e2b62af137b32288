#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "settings.h"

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

public:
    explicit MainApp(QObject *parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] SettingsNotifier *settings() const;

Q_SIGNALS:
    void titleChanged();

private:
    void applyLocale();
};
