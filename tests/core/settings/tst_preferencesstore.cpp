#include "preferencesstore.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include "superuser.h"

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every key QSettings finds in the file, with its value where value() can
// be asked for it (not for a key with a "/" at an end or twice).
QVariantMap readWithQSettings(const QString &path)
{
    // QSettings keeps the files it has read and trusts their time stamp and
    // size, which a write in the same millisecond may leave as they were:
    // each reading is of a copy under a name of its own.
    static int readings = 0;
    const QString copy = path + u".qsettings-"_s + QString::number(++readings);
    QFile::copy(path, copy);
    const auto removeCopy = qScopeGuard([&copy] { QFile::remove(copy); });
    QSettings settings(copy, QSettings::IniFormat);
    QVariantMap values;
    for (const QString &key : settings.allKeys()) {
        const bool reachable = !key.isEmpty() && !key.startsWith(u'/') && !key.endsWith(u'/')
            && !key.contains(u"//"_s);
        values.insert(key, reachable ? settings.value(key) : QVariant(u"(not asked)"_s));
    }
    return values;
}

} // namespace

class TestPreferencesStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyLockOfAKilledWriterDoesNotHoldUpWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        // QLockFile writes the owner's process id into its file. An empty one names no owner, so
        // only its age could show that it is stale.
        QFile lock(path + u".lock"_s);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();

        PreferencesStore store(path);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(store.setString(u"key"_s, u"value"_s));
        // QLockFile would wait 30 s for such a lock to grow stale.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(PreferencesStore(path).getString(u"key"_s), u"value"_s);
    }

    // On the first run not even the configuration folder exists.
    void firstWriteMakesTheFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"config/rudozu/prefs.ini"_s);
        PreferencesStore store(path);
        // A missing file counts as read, with no values in it; it is not an error that would block
        // writing.
        QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Read);
        // Two folder levels are missing here, and the write has to create both.
        QVERIFY(store.setBool(u"flag"_s, true));
        QCOMPARE(PreferencesStore(path).getBool(u"flag"_s), true);
    }

    // A lock that an earlier version holds (or a process of another user)
    // neither stops a write nor is taken away.
    void lockOfALiveWriterStaysAndDoesNotHoldUpWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        QLockFile held(path + u".lock"_s);
        // The test process itself holds the lock, so its owner is certainly alive.
        QVERIFY(held.tryLock(0));
        PreferencesStore store(path);
        QVERIFY(store.setString(u"key"_s, u"value"_s));
        // isLocked() only reports what the QLockFile object remembers, so the file itself has to
        // be checked as well.
        QVERIFY(QFile::exists(path + u".lock"_s));
        QVERIFY(held.isLocked());
        QCOMPARE(PreferencesStore(path).getString(u"key"_s), u"value"_s);
    }

    // The previous version read and wrote this file with QSettings: each
    // must read what the other wrote, whatever the text holds.
    void valuesReadTheSameInQSettings_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("share text")
            << u"H4sIAAAAAAAAA6tWSs7PS8tMV7JSMjQw0FFKzs8rzs9JBXKUjJVqAQA+Aw=="_s;
        QTest::newRow("boolean") << u"true"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("starts with @") << u"@Variant(not one)"_s;
        QTest::newRow("separators") << u"a,b;c=d #e"_s;
        QTest::newRow("quotes and backslashes") << u"say \"hi\" \\ C:\\x"_s;
        QTest::newRow("spaces at the ends") << u"  padded  "_s;
        QTest::newRow("control characters") << u"line\nnext\ttab\x01\x00"
                                               "1f"_s;
        QTest::newRow("not ASCII") << u"タイマー caf\u00e9 \U0001F600"_s;
        QTest::newRow("tab at the end") << u"a\t"_s;
        QTest::newRow("starts with @@") << u"@@x"_s;
        QTest::newRow("typed value's look") << u"@Point(1 2)"_s;
        QTest::newRow("byte-order mark at the start") << u"\ufeffx"_s;
        QTest::newRow("surrogate without its pair") << QString(QChar(0xd800)) + u"x"_s;
    }

    void valuesReadTheSameInQSettings()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString ours = dir.filePath(u"ours.ini"_s);
        {
            PreferencesStore store(ours);
            QVERIFY(store.setString(u"rudozu_state"_s, value));
            QVERIFY(store.setBool(u"soundEnabled"_s, false));
        }
        {
            QSettings settings(ours, QSettings::IniFormat);
            QCOMPARE(settings.value(u"rudozu_state"_s).toString(), value);
            QCOMPARE(settings.value(u"soundEnabled"_s).toBool(), false);
            QCOMPARE(settings.status(), QSettings::NoError);
        }

        const QString theirs = dir.filePath(u"theirs.ini"_s);
        {
            QSettings settings(theirs, QSettings::IniFormat);
            settings.setValue(u"rudozu_state"_s, value);
            settings.setValue(u"soundEnabled"_s, false);
            settings.setValue(u"other/key"_s, u"kept"_s);
        }
        // What QSettings reads back of its own writing: a byte-order mark at
        // the start is lost, a surrogate without its pair written as U+FFFD.
        const QString theirValue = readWithQSettings(theirs).value(u"rudozu_state"_s).toString();
        PreferencesStore store(theirs);
        QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Read);
        QCOMPARE(store.getString(u"rudozu_state"_s), theirValue);
        QCOMPARE(store.getBool(u"soundEnabled"_s), false);
        // What this program does not know goes on as QSettings wrote it.
        QVERIFY(store.setBool(u"soundEnabled"_s, true));
        const QVariantMap after = readWithQSettings(theirs);
        QCOMPARE(after.value(u"other/key"_s).toString(), u"kept"_s);
        QCOMPARE(after.value(u"rudozu_state"_s).toString(), theirValue);
    }

    // Another tool's keys in the file, as QSettings wrote them: typed values,
    // lists with "@" items, sections, escaped blanks. The program starts,
    // saves and ends; QSettings then reads every key as before, each of its
    // lines is still there as it was, and the next start reads the file in
    // full.
    void keysQSettingsWroteSurviveASave_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("bytes") << u"bytes"_s << QVariant(QByteArray("\x01\x02\xff\0z", 5));
        QTest::newRow("point") << u"point"_s << QVariant(QPoint(3, 4));
        QTest::newRow("rect") << u"rect"_s << QVariant(QRect(1, 2, 3, 4));
        QTest::newRow("size") << u"size"_s << QVariant(QSize(5, 6));
        QTest::newRow("date and time")
            << u"when"_s << QVariant(QDateTime(QDate(2024, 1, 31), QTime(12, 0), Qt::UTC));
        QTest::newRow("streamed map") << u"map"_s << QVariant(QVariantMap { { u"a"_s, 1 } });
        QTest::newRow("text starting with @") << u"at"_s << QVariant(u"@d"_s);
        QTest::newRow("text with a NUL") << u"nul"_s << QVariant(u"a\0b"_s);
        QTest::newRow("list with an @ item")
            << u"list"_s << QVariant(QStringList { u"@d"_s, u"e"_s });
        QTest::newRow("list with an @@ item")
            << u"list"_s << QVariant(QStringList { u"@@e"_s, u"f"_s });
        QTest::newRow("list with a typed item")
            << u"list"_s << QVariant(QVariantList { QPoint(1, 2), u"x"_s });
        QTest::newRow("empty list") << u"list"_s << QVariant(QStringList());
        QTest::newRow("tab at the end") << u"blank"_s << QVariant(u"a\t"_s);
        QTest::newRow("vertical tab at the end") << u"blank"_s << QVariant(u"a\v"_s);
        QTest::newRow("space at the end") << u"blank"_s << QVariant(u"a "_s);
        QTest::newRow("tab at the start") << u"blank"_s << QVariant(u"\ta"_s);
        QTest::newRow("tab and space at the end") << u"blank"_s << QVariant(u"a\t "_s);
        QTest::newRow("section") << u"sub/key"_s << QVariant(u"v"_s);
        QTest::newRow("key with a slash in a section") << u"a/b/c"_s << QVariant(u"v"_s);
        QTest::newRow("section with a space") << u"Mixed Case/Key"_s << QVariant(u"v"_s);
        QTest::newRow("section named General") << u"General/x"_s << QVariant(u"v"_s);
        QTest::newRow("not ASCII") << u"\u65e5\u672c/\u8a9e"_s << QVariant(u"\u00e9"_s);
    }

    void keysQSettingsWroteSurviveASave()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        {
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(u"rudozu_state"_s, u"old"_s);
            settings.setValue(key, value);
            settings.setValue(u"other/after"_s, 1);
        }
        // What QSettings makes of its own file (an empty list reads back as
        // no value), and its lines.
        const QVariantMap before = readWithQSettings(path);
        QVERIFY(before.contains(key));
        // QSettings ends its lines with CR LF on Windows, the store with LF.
        const QList<QByteArray> theirLines = readFile(path).replace("\r\n", "\n").split('\n');

        {
            PreferencesStore store(path);
            QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Read);
            QVERIFY(store.setString(u"rudozu_state"_s, u"new"_s));
        }
        QVariantMap after = readWithQSettings(path);
        QCOMPARE(after.take(u"rudozu_state"_s), QVariant(u"new"_s));
        QVariantMap expected = before;
        expected.remove(u"rudozu_state"_s);
        QCOMPARE(after, expected);
        const QList<QByteArray> ourLines = readFile(path).split('\n');
        for (const QByteArray &line : theirLines) {
            if (!line.startsWith("rudozu_state="))
                QVERIFY2(ourLines.contains(line), line.constData());
        }

        PreferencesStore next(path);
        QCOMPARE(next.readStatus(), PreferencesStore::ReadStatus::Read);
        QCOMPARE(next.getString(u"rudozu_state"_s), u"new"_s);
    }

    // Lines as people and other tools write them: the store reads each key
    // as QSettings reads it, and after a save QSettings reads every key as
    // it did before.
    void linesReadAsQSettingsReadsThem_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("blanks around") << QByteArray("  key =  value \t\n");
        QTest::newRow("blanks after a quote") << QByteArray("key=\"a\"  b  \n");
        QTest::newRow("escaped tab at the end") << QByteArray("key=a\\t\n");
        QTest::newRow("escaped space at the end") << QByteArray("key=a\\x20  \n");
        QTest::newRow("comment after the value") << QByteArray("key=a ; note\n");
        QTest::newRow("# before a key") << QByteArray("#key=1\n");
        QTest::newRow("# comment") << QByteArray("# note; a=b\nkey=1\n");
        QTest::newRow("section %general") << QByteArray("[%general]\nkey=1\n");
        QTest::newRow("section general in capitals") << QByteArray("[GENERAL]\nkey=1\n");
        QTest::newRow("section without a name") << QByteArray("[]\nkey=1\n");
        QTest::newRow("escaped section name")
            << QByteArray("[My%20Section]\nkey=1\n[%C3%A9]\nk=2\n");
        QTest::newRow("key with a backslash at the start") << QByteArray("\\lead=1\nsub\\key=2\n");
        QTest::newRow("key ending in two backslashes") << QByteArray("[s]\nk\\\\=1\n");
        QTest::newRow("quoted equals sign in the key") << QByteArray("\"a=b\"=c\n");
        QTest::newRow("escaped equals sign in the key") << QByteArray("a\\=b=c\n");
        QTest::newRow("byte-order marks") << QByteArray("\xef\xbb\xbfkey=\xef\xbb\xbfvalue\n");
        QTest::newRow("escapes") << QByteArray("key=\\x41\\101\\q\\x2g\\?\n");
        QTest::newRow("escape without digits at the end") << QByteArray("key=a  \\x\n");
        QTest::newRow("percent escapes") << QByteArray("%U65E5%2B=1\n%+F=2\n%4=3\n");
        QTest::newRow("list") << QByteArray("key=@@a, b ,\"c \"\n");
        QTest::newRow("list with a typed item") << QByteArray("key=@Point(1 2), @@x\n");
        QTest::newRow("typed values")
            << QByteArray("p=@Point(1 2)\nq=@Point(1)\nz=@Zzz(1)\nn=@Invalid()\n");
        QTest::newRow("line ends") << QByteArray("a=1\r\nb=2\rc=3\n");
    }

    void linesReadAsQSettingsReadsThem()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        writeFile(path, text);
        const QVariantMap before = readWithQSettings(path);
        QVERIFY(!before.isEmpty());
        {
            PreferencesStore store(path);
            QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Read);
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                QVERIFY2(store.contains(it.key()), qPrintable(it.key()));
                if (it.value() == QVariant(u"(not asked)"_s))
                    continue;
                const int type = it.value().metaType().id();
                if (type == QMetaType::QString || type == QMetaType::QByteArray)
                    QCOMPARE(store.getString(it.key()), it.value().toString());
                else
                    QCOMPARE(store.getString(it.key()), std::nullopt);
            }
            QVERIFY(store.setBool(u"soundEnabled"_s, false));
        }
        QVariantMap after = readWithQSettings(path);
        QCOMPARE(after.take(u"soundEnabled"_s), QVariant(u"false"_s));
        QCOMPARE(after, before);
        QCOMPARE(PreferencesStore(path).readStatus(), PreferencesStore::ReadStatus::Read);
    }

    // Keys the program may set, with "/" anywhere: each reads back, here
    // and in QSettings. The empty key has no line that gives it back.
    void keysReadBackWhereverTheirSlashIs_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("section") << u"sub/key"_s;
        QTest::newRow("two slashes") << u"a/b/c"_s;
        QTest::newRow("section general") << u"general/x"_s;
        QTest::newRow("section General") << u"General/x"_s;
        QTest::newRow("slash at the start") << u"/lead"_s;
        QTest::newRow("slash at the end") << u"trail/"_s;
        QTest::newRow("slash alone") << u"/"_s;
        QTest::newRow("two slashes together") << u"a//b"_s;
        QTest::newRow("blanks and signs") << u"a b=c;d"_s;
    }

    void keysReadBackWhereverTheirSlashIs()
    {
        QFETCH(QString, key);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        QVERIFY(PreferencesStore(path).setString(key, u"v"_s));
        PreferencesStore next(path);
        QCOMPARE(next.readStatus(), PreferencesStore::ReadStatus::Read);
        QCOMPARE(next.getString(key), u"v"_s);
        const QVariantMap theirs = readWithQSettings(path);
        QCOMPARE(theirs.keys(), QStringList { key });
        if (theirs.value(key) != QVariant(u"(not asked)"_s))
            QCOMPARE(theirs.value(key), QVariant(u"v"_s));
    }

    void emptyKeyIsRefusedBeforeAnythingIsWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        PreferencesStore store(path);
        QVERIFY(store.setString(u"key"_s, u"v"_s));
        const QByteArray written = readFile(path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^not written: no line"_s));
        QVERIFY(!store.setString(QString(), u"v"_s));
        QVERIFY(!store.writeFailing());
        QCOMPARE(readFile(path), written);
    }

    // QSettings keeps a read's format error as its status for good; every
    // write after it must still report its own result.
    void malformedFileIsKeptAsideAndLaterWritesSucceed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        // One valid line, then a line without an equals sign and a section header that is not
        // closed.
        const QByteArray garbage("soundEnabled=false\n\x01\xfe garbage\n[broken\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }

        PreferencesStore store(path);
        QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Malformed);
        const QString aside = store.keptAsidePath();
        QVERIFY(aside.startsWith(dir.filePath(u"prefs.unreadable-"_s)));
        QVERIFY(aside.endsWith(u".ini"_s));
        QVERIFY(store.isKeptAside());
        // The valid line is still used although the file counts as malformed. getBool() returns an
        // optional, so an absent value would not compare equal to false.
        QCOMPARE(store.getBool(u"soundEnabled"_s), false);

        // Two writes in a row: neither may fail because of the earlier read error, and neither may
        // touch the copy kept aside, which is compared byte for byte below.
        QVERIFY(store.setString(u"key"_s, u"one"_s));
        QVERIFY(store.setString(u"key"_s, u"two"_s));
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);

        PreferencesStore reopened(path);
        QCOMPARE(reopened.readStatus(), PreferencesStore::ReadStatus::Read);
        QCOMPARE(reopened.getString(u"key"_s), u"two"_s);
        // The setting rescued from the malformed file was written into the new one along with the
        // key.
        QCOMPARE(reopened.getBool(u"soundEnabled"_s), false);
    }

    // Too large to be a preferences file: refused without reading it, kept
    // aside whole, and replaced by a file of what the program holds.
    void oversizedFileIsKeptAsideUnread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A valid setting at the very start: its absence later shows that the content was not
            // used at all.
            QVERIFY(file.write("soundEnabled=false\n") > 0);
            // Sparse: no disk space taken.
            QVERIFY(file.resize(200 * 1024 * 1024));
        }
        // ignoreMessage() also demands the message: the test fails if no such warning arrives. It
        // has to be set up before the call that warns.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot parse .+more than"_s));
        PreferencesStore store(path);
        QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Malformed);
        QVERIFY(!store.contains(u"soundEnabled"_s));
        QVERIFY(store.isKeptAside());
        QCOMPARE(QFileInfo(store.keptAsidePath()).size(), 200 * 1024 * 1024);
        QVERIFY(store.setString(u"key"_s, u"value"_s));
        // The new file holds just the one key, so nothing of the 200 MiB was carried over.
        QVERIFY(QFileInfo(path).size() < 100);
        QCOMPARE(QFileInfo(store.keptAsidePath()).size(), 200 * 1024 * 1024);
    }

    void failedWriteIsReportedAndTheNextSuccessToo()
    {
        QTemporaryDir dir;
        // A file where the folder should be: fails for root as well.
        const QString folder = dir.filePath(u"config"_s);
        {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString path = folder + u"/prefs.ini"_s;
        PreferencesStore store(path);
        QSignalSpy failing(&store, &PreferencesStore::writeFailingChanged);
        // Each expectation covers one message, so both failing writes need their own.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write .+prefs.ini"_s));
        QVERIFY(!store.setString(u"key"_s, u"one"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot write .+prefs.ini"_s));
        QVERIFY(!store.setString(u"key"_s, u"two"_s));
        QVERIFY(store.writeFailing());
        QVERIFY(!store.lastWriteError().isEmpty());
        // Two failures but one signal: it reports a change of state, not each failed write.
        QCOMPARE(failing.size(), 1);
        // A value that did not reach the disk is not reported as stored.
        QVERIFY(!store.contains(u"key"_s));

        // Puts a real folder in place of the file, so the same store object can write again
        // without being recreated.
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(store.setString(u"key"_s, u"three"_s));
        QVERIFY(!store.writeFailing());
        // The second signal marks the return to working writes.
        QCOMPARE(failing.size(), 2);
        QCOMPARE(PreferencesStore(path).getString(u"key"_s), u"three"_s);
    }

    // Root reads any file; a file that nobody can read needs another user.
    void fileWithoutReadPermissionIsNeverWritten()
    {
        if (!permissionBitsHold())
            QSKIP("the superuser reads every file, and Windows files are not locked by these bits");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.ini"_s);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("key=old\n") > 0);
        }
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^cannot read .+prefs.ini"_s));
        PreferencesStore store(path);
        QCOMPARE(store.readStatus(), PreferencesStore::ReadStatus::Unreadable);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^not written"_s));
        QVERIFY(!store.setString(u"key"_s, u"new"_s));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("key=old\n"));
    }
};

QTEST_GUILESS_MAIN(TestPreferencesStore)
#include "tst_preferencesstore.moc"
