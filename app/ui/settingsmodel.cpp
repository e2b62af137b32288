/*
 * Builds the version text and the privacy policy's address, and hands that address to the desktop
 * after checking it.
 */
#include "settingsmodel.h"

#include <QDesktopServices>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSettingsDialog, "rudozu.settings", QtInfoMsg)

SettingsModel::SettingsModel(QObject *parent)
    : QObject(parent)
{ }

QString SettingsModel::versionText()
{
    // Both macros must expand to string literals, as the pieces are joined at compile time.
    return displayVersion(QStringLiteral(RUDOZU_VERSION "+" RUDOZU_BUILD_NUMBER));
}

QString SettingsModel::displayVersion(QStringView productVersion)
{
    const auto pieces = productVersion.split(u'+');
    const QStringView version = pieces.value(0);
    const QStringView build = pieces.size() > 1 ? pieces.at(1) : QStringView();
    return version.toString() + u" ("_s + build.toString() + u')';
}

QUrl SettingsModel::privacyPolicyUrl(const QString &languageCode)
{
    // Only the exact code "ja" matches; "ja-JP" gets the English page.
    const QString path = languageCode == u"ja" ? u"/apps/rudozu/privacy-policy"_s
                                               : u"/en/apps/rudozu/privacy-policy"_s;
    return QUrl(u"https://"_s + QStringLiteral(RUDOZU_WEB_HOST) + path);
}

bool SettingsModel::launchPrivacyPolicy(const QString &languageCode)
{
    const QUrl url = privacyPolicyUrl(languageCode);
    // A malformed address stops here with a warning and does not reach the desktop. A refusal by
    // the desktop itself is logged below as information only; the caller gets false in both cases.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) {
        qCWarning(lcSettingsDialog) << "not an address to open:" << url.toString();
        return false;
    }
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened)
        qCInfo(lcSettingsDialog) << "the desktop did not open" << url.toString();
    return opened;
}
