/*
 * Checks what gets into the program from outside and which copy of it may run. Arguments pass
 * through LinkSource, as URLs or as text for a running instance, and
 * SingleInstance::acceptedUris() filters that text on arrival. The lock test prepares a lock file
 * in one of several states, lets claimLock() try for it, and compares the outcome and the details
 * that belong to it.
 */
#include "linksource.h"
#include "singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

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
        // Four of the ten pass, in the order given: the link, the file by relative and by full
        // path, and the file: URL. The same file named twice stays twice, and the file: URL passes
        // although the test never creates its target.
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
        // The # would start a fragment in a URL that is not encoded, so the name shows whether the
        // path survives the trip through text.
        QFile file(dir.filePath(u"a #1.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString malformed = u"https://rudozu.example/rudozu?data=%ZZ"_s;
        const QStringList text = LinkSource::incomingTextFromArguments(
            { malformed, u"a #1.txt"_s, u"hello"_s }, dir.path());
        // "hello" is neither a link nor an existing file and is left out; the other two keep their
        // order.
        QCOMPARE(text.size(), 2);
        QCOMPARE(text.at(0), malformed);
        const QList<QUrl> received = SingleInstance::acceptedUris(text);
        QCOMPARE(received.size(), 2);
        // %ZZ is no valid escape, so the URL is invalid, yet it keeps its place in the list.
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
        // One URI goes in, so the size of the result is the verdict: 1 for accepted, 0 for
        // dropped.
        QCOMPARE(SingleInstance::acceptedUris({ uri }).size(), accepted ? 1 : 0);
    }

    // The lock that keeps a second copy off the lists where there is no
    // session bus: obeyed while its process runs, taken over once it is gone.
    void lockClaim_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("outcome");
        using Outcome = SingleInstance::LockClaim::Outcome;
        // Outcomes travel as int, a type that QTest can store in a column and print when a
        // comparison fails.
        QTest::newRow("no lock") << u"none"_s << int(Outcome::Held);
        QTest::newRow("held by a running process") << u"held"_s << int(Outcome::HeldElsewhere);
        QTest::newRow("left by a process that ended") << u"dead"_s << int(Outcome::Held);
        QTest::newRow("pid reused by another program") << u"reused"_s << int(Outcome::Held);
        QTest::newRow("cut short, names no process") << u"empty"_s << int(Outcome::Held);
        QTest::newRow("folder cannot be made") << u"blocked"_s << int(Outcome::Failed);
    }

    // `before` names the state to prepare. Only "blocked" changes `preferences`; the other rows
    // claim the lock at `path`.
    void lockClaim()
    {
        QFETCH(QString, before);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        QString preferences = dir.filePath(u"rudozu/preferences.ini"_s);
        const QString path = SingleInstance::lockFilePath(preferences);
        QCOMPARE(path, dir.filePath(u"rudozu/instance.lock"_s));
        // The folder has to exist before a lock file can be prepared in it.
        QVERIFY(QDir(dir.path()).mkpath(u"rudozu"_s));
        // Writes a lock file in QLockFile's layout: pid, program and host name, one to a line. The
        // host must be this machine, since a pid says nothing about processes elsewhere. A pid of
        // 0 writes an empty file.
        const auto writeLock = [&path](qint64 pid, const QString &program) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            const QByteArray text = pid > 0 ? QByteArray::number(pid) + '\n' + program.toUtf8()
                    + '\n' + QSysInfo::machineHostName().toUtf8() + '\n'
                                            : QByteArray();
            return file.write(text) == text.size() && file.flush();
        };
        // Lives until the test returns, so in the "held" row the lock is still taken when
        // claimLock() runs.
        std::optional<QLockFile> holder;
        if (before == u"held") {
            holder.emplace(path);
            QVERIFY(holder->tryLock(0));
        } else if (before == u"dead") {
            // A shell's own pid, once it has ended.
            QProcess shell;
            shell.start(u"sh"_s, { u"-c"_s, u"echo $$"_s });
            // Once the wait is over the shell has ended, so the pid it printed no longer names a
            // running process.
            QVERIFY(shell.waitForFinished(5000));
            const qint64 pid = shell.readAllStandardOutput().trimmed().toLongLong();
            // toLongLong() gives 0 for output it cannot read, and writeLock() would then quietly
            // prepare the "empty" case.
            QVERIFY(pid > 0);
            QVERIFY(writeLock(pid, u"rudozu"_s));
        } else if (before == u"reused") {
            // This pid is alive, as it is the test's own, but the file says it belongs to
            // "rudozu". A running pid alone must not keep the lock.
            QVERIFY(writeLock(QCoreApplication::applicationPid(), u"rudozu"_s));
        } else if (before == u"empty") {
            QVERIFY(writeLock(0, {}));
        } else if (before == u"blocked") {
            // A plain file stands where a folder is needed, so no folder for the lock can be made
            // below it.
            QFile file(dir.filePath(u"file"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            preferences = dir.filePath(u"file/rudozu/preferences.ini"_s);
        }

        // Worked out again from `preferences`, which the "blocked" row has just changed.
        QLockFile lock(SingleInstance::lockFilePath(preferences));
        const SingleInstance::LockClaim claim = SingleInstance::claimLock(lock);
        QCOMPARE(int(claim.outcome), outcome);
        switch (claim.outcome) {
        case SingleInstance::LockClaim::Outcome::Held: {
            QVERIFY(lock.isLocked());
            qint64 pid = 0;
            QString host;
            QString program;
            QVERIFY(lock.getLockInfo(&pid, &host, &program));
            // The file must now name this process, also where it held another pid or nothing
            // before.
            QCOMPARE(pid, QCoreApplication::applicationPid());
            break;
        }
        case SingleInstance::LockClaim::Outcome::HeldElsewhere:
            // The holder above lives in this same process, so the reported pid is our own.
            QCOMPARE(claim.pid, QCoreApplication::applicationPid());
            // A refused claim must leave the holder's file in place.
            QVERIFY(QFile::exists(path));
            break;
        case SingleInstance::LockClaim::Outcome::Failed:
            QVERIFY(!claim.reason.isEmpty());
            break;
        }
    }
};

// No window is needed, so a core application is enough.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
