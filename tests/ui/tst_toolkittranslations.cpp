/*
 * Puts each table row through two language switches: ToolkitTranslations turns to Japanese, the
 * text is looked up through QCoreApplication::translate, then the same is done for English. The
 * lookup uses the context and source a dialog would use, so no dialog is opened.
 */
#include "toolkittranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

// The toolkit's texts of the file dialogs follow the user interface's
// language, and go back to English with it.
class TestToolkitTranslations : public QObject
{
    Q_OBJECT

    static QString text(const char *context, const char *source)
    {
        return QCoreApplication::translate(context, source);
    }

private Q_SLOTS:
    void fileDialogTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("japanese");
        // The buttons, from Qt's own catalogue.
        QTest::newRow("Save") << QByteArray("QPlatformTheme") << QByteArray("Save") << u"保存"_s;
        QTest::newRow("Open") << QByteArray("QPlatformTheme") << QByteArray("Open") << u"開く"_s;
        QTest::newRow("Cancel") << QByteArray("QPlatformTheme") << QByteArray("Cancel")
                                << u"キャンセル"_s;
        // The labels of Qt Quick's file dialog.
        QTest::newRow("File name")
            << QByteArray("FileDialog") << QByteArray("File name") << u"ファイル名"_s;
        QTest::newRow("Filter") << QByteArray("FileDialog") << QByteArray("Filter")
                                << u"フィルター"_s;
    }

    void fileDialogTextsFollowTheLanguage()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, japanese);
        ToolkitTranslations translations;
        // A false return ends the row here and names the package to install, before a comparison
        // could fail for a less obvious reason.
        QVERIFY2(translations.use(QLocale(u"ja"_s)), "qt6-translations-l10n is not installed");
        QCOMPARE(text(context, source), japanese);
        QVERIFY(translations.use(QLocale(u"en"_s)));
        // translate() gives back its source when no installed translator knows it, so "Save" must
        // read "Save" again. A Japanese catalogue left in place would still give the Japanese
        // word.
        QCOMPARE(text(context, source), QString::fromLatin1(source));
    }
};

QTEST_GUILESS_MAIN(TestToolkitTranslations)
#include "tst_toolkittranslations.moc"
