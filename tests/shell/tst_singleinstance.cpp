#include "linksource.h"
#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// What of a command line, or of an Open call from the bus, may enter as a
// link or a file. Bus input is outside input: only links and file: URLs pass,
// and they go where command-line links go.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandLineArguments()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(u"my list.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString link = u"https://rudozu.example/rudozu?data=abc"_s;
        const QStringList arguments { u"hello"_s, link, u"my list.txt"_s, u""_s,
            dir.filePath(u"my list.txt"_s), u"missing.txt"_s, u"file:///tmp/x.json"_s, u"--flag"_s,
            u"mailto:someone@example.org"_s, u"\uFFFD\uFFFD"_s };
        const QList<QUrl> incoming = LinkSource::incomingFromArguments(arguments, dir.path());
        const QUrl local = QUrl::fromLocalFile(QDir(dir.path()).filePath(u"my list.txt"_s));
        QCOMPARE(
            incoming, QList<QUrl>({ QUrl(link), local, local, QUrl(u"file:///tmp/x.json"_s) }));
    }

    // What goes to the running instance is the text as given: a link that
    // does not parse stays as typed, so that the instance can log why.
    void handedOverAsText()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(u"a #1.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString malformed = u"https://rudozu.example/rudozu?data=%ZZ"_s;
        const QStringList text = LinkSource::incomingTextFromArguments(
            { malformed, u"a #1.txt"_s, u"hello"_s }, dir.path());
        QCOMPARE(text.size(), 2);
        QCOMPARE(text.at(0), malformed);
        const QList<QUrl> received = SingleInstance::acceptedUris(text);
        QCOMPARE(received.size(), 2);
        QVERIFY(!received.at(0).isValid());
        QCOMPARE(received.at(1).toLocalFile(), QDir(dir.path()).filePath(u"a #1.txt"_s));
    }

    void busUris_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("share link") << u"https://rudozu.example/rudozu?data=abc"_s << true;
        QTest::newRow("other host") << u"https://elsewhere.example/x?data=abc"_s << true;
        QTest::newRow("file") << u"file:///home/user/list.txt"_s << true;
        QTest::newRow("plain path") << u"/etc/passwd"_s << false;
        QTest::newRow("relative path") << u"list.txt"_s << false;
        QTest::newRow("word") << u"hello"_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("data url") << u"data:text/plain,hello"_s << false;
        // Handed on as an invalid URL: the link service logs why it drops it.
        QTest::newRow("malformed link") << u"https://exa mple.org/%zz"_s << true;
    }

    void busUris()
    {
        QFETCH(QString, uri);
        QFETCH(bool, accepted);
        QCOMPARE(SingleInstance::acceptedUris({ uri }).size(), accepted ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
