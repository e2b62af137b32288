#include "settingsmodel.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The settings dialog's version line and privacy-policy address. Runs on a
// real display (xcb), whose platform hands addresses to the desktop's
// xdg-open.
class TestSettingsModel : public QObject
{
    Q_OBJECT

    QTemporaryDir bin;

    QString record() const { return bin.filePath(u"opened.txt"_s); }
    QStringList openedUrls() const
    {
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void versionOfThisBuild() { QCOMPARE(SettingsModel::versionText(), u"1.1.0 (14)"_s); }

    // An xdg-open stand-in first on the PATH records what the desktop was
    // asked to open, one line each; no browser starts. The desktop services
    // remember the opener they found, so it stays for the whole test.
    void initTestCase()
    {
        QVERIFY(bin.isValid());
        QFile script(bin.filePath(u"xdg-open"_s));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record().toUtf8() + "'\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", bin.path().toUtf8() + ':' + qgetenv("PATH"));
    }

    void privacyPolicyOpensThroughTheDesktop_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("path");
        QTest::newRow("ja") << u"ja"_s << u"/apps/rudozu/privacy-policy"_s;
        QTest::newRow("en") << u"en"_s << u"/en/apps/rudozu/privacy-policy"_s;
        QTest::newRow("another language") << u"de"_s << u"/en/apps/rudozu/privacy-policy"_s;
    }
    void privacyPolicyOpensThroughTheDesktop()
    {
        QFETCH(QString, language);
        QFETCH(QString, path);
        const QUrl url = SettingsModel::privacyPolicyUrl(language);
        QCOMPARE(url.scheme(), u"https"_s);
        QCOMPARE(url.host(), u"rudozu.example"_s);
        QCOMPARE(url.path(), path);
        const int before = openedUrls().size();
        QVERIFY(SettingsModel::launchPrivacyPolicy(language));
        QTRY_COMPARE(openedUrls().size(), before + 1);
        QCOMPARE(openedUrls().last(), url.toString());
    }

    void displayVersion_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("shown");
        QTest::newRow("version+build") << u"1.1.0+14"_s << u"1.1.0 (14)"_s;
        QTest::newRow("no build") << u"2.0.0"_s << u"2.0.0 ()"_s;
        QTest::newRow("empty build") << u"3.0+"_s << u"3.0 ()"_s;
        QTest::newRow("two plus signs") << u"1.0+7+x"_s << u"1.0 (7)"_s;
        QTest::newRow("empty") << QString() << u" ()"_s;
    }
    void displayVersion()
    {
        QFETCH(QString, product);
        QFETCH(QString, shown);
        QCOMPARE(SettingsModel::displayVersion(product), shown);
    }
};

QTEST_MAIN(TestSettingsModel)
#include "tst_settingsmodel.moc"
