#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// What the settings dialog shows besides the switches of the settings store:
// the version of this build and the privacy policy's address for a language.
// The desktop has no vibrator, so the vibration row never shows.
class SettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(SettingsModel)
    Q_PROPERTY(QString versionText READ versionText CONSTANT FINAL)
    Q_PROPERTY(bool isVibrationSupported READ isVibrationSupported CONSTANT FINAL)

public:
    explicit SettingsModel(QObject *parent = nullptr);

    // "1.1.0 (14)" for this build.
    [[nodiscard]] static QString versionText();
    [[nodiscard]] static bool isVibrationSupported() { return false; }

    // A product version "version+build" for people: "1.1.0+14" -> "1.1.0 (14)",
    // "2.0.0" -> "2.0.0 ()". Pieces after a second plus sign are dropped.
    [[nodiscard]] static QString displayVersion(QStringView productVersion);

    // The privacy policy on the maker's web site: the Japanese page for "ja",
    // the English one for every other language.
    [[nodiscard]] Q_INVOKABLE static QUrl privacyPolicyUrl(const QString &languageCode);

    // Opens the privacy policy for the language in the desktop's browser.
    // Returns whether the desktop took it; an address it cannot open does
    // nothing.
    Q_INVOKABLE static bool launchPrivacyPolicy(const QString &languageCode);
};
