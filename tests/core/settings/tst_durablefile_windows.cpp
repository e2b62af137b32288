// The durable file on Windows: a replace that cannot happen leaves the old
// file byte for byte and nothing beside it; paths in any script and of any
// length; the preferences under the roaming application data.

#include "durablefile.h"
#include "preferencesstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray oldBytes = "[General]\nrudozu_state=old\n";
const QByteArray newBytes = "[General]\nrudozu_state=new, and longer than the old one\n";

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// What stands in the way of a replace, for as long as it lives.
class Obstacle
{
public:
    enum class Kind { ReadOnly, HeldOpen, HeldOpenForReading };

    Obstacle(Kind kind, const QString &path)
        : m_path(path)
    {
        switch (kind) {
        case Kind::ReadOnly:
            SetFileAttributesW(native(path).c_str(), FILE_ATTRIBUTE_READONLY);
            break;
        case Kind::HeldOpen:
            // As an editor or a backup program may hold it: nobody else may
            // open, rename or delete it meanwhile.
            m_handle = CreateFileW(native(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            break;
        case Kind::HeldOpenForReading:
            m_handle = CreateFileW(native(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            break;
        }
    }
    ~Obstacle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
        SetFileAttributesW(native(m_path).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    Obstacle(const Obstacle &) = delete;
    Obstacle &operator=(const Obstacle &) = delete;

    [[nodiscard]] bool inPlace() const
    {
        return m_handle != INVALID_HANDLE_VALUE
            || (GetFileAttributesW(native(m_path).c_str()) & FILE_ATTRIBUTE_READONLY);
    }

private:
    QString m_path;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

} // namespace

class TestDurableFileWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aReplaceThatCannotHappenLeavesTheOldFile_data()
    {
        QTest::addColumn<Obstacle::Kind>("obstacle");
        QTest::newRow("read-only") << Obstacle::Kind::ReadOnly;
        QTest::newRow("held open by another program") << Obstacle::Kind::HeldOpen;
        QTest::newRow("held open for reading, without sharing its deletion")
            << Obstacle::Kind::HeldOpenForReading;
    }

    void aReplaceThatCannotHappenLeavesTheOldFile()
    {
        QFETCH(Obstacle::Kind, obstacle);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"preferences.ini"_s);
        QVERIFY(DurableFile::create(path, oldBytes).isEmpty());
        {
            Obstacle inTheWay(obstacle, path);
            QVERIFY(inTheWay.inPlace());
            const QString failure = DurableFile::replace(path, newBytes);
            QVERIFY2(!failure.isEmpty(), "the replace reported success");
            QVERIFY2(failure.contains(QDir::toNativeSeparators(path)) || failure.contains(path),
                qPrintable(failure));
        }
        QCOMPARE(contents(path), oldBytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList { u"preferences.ini"_s });
        // Once nothing is in the way, the next save goes through.
        QVERIFY(DurableFile::replace(path, newBytes).isEmpty());
        QCOMPARE(contents(path), newBytes);
    }

    // Another program reads the file with the usual sharing: it keeps what
    // it opened, and the save either replaces the file (Windows 10 on NTFS,
    // which renames with POSIX semantics) or says why it could not (Wine,
    // FAT) and leaves the old file; never anything between.
    void aReaderThatSharesKeepsItsFileWhateverTheSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"preferences.ini"_s);
        QVERIFY(DurableFile::create(path, oldBytes).isEmpty());
        HANDLE reader = CreateFileW(native(path).c_str(), GENERIC_READ,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(reader != INVALID_HANDLE_VALUE);
        const QString failure = DurableFile::replace(path, newBytes);
        char buffer[64] = {};
        DWORD got = 0;
        QVERIFY(ReadFile(reader, buffer, sizeof buffer, &got, nullptr));
        CloseHandle(reader);
        QCOMPARE(QByteArray(buffer, int(got)), oldBytes);
        QCOMPARE(contents(path), failure.isEmpty() ? newBytes : oldBytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
            QStringList { u"preferences.ini"_s });
        if (!failure.isEmpty())
            QCOMPARE(failure, u"cannot replace %1: another program has it open"_s.arg(path));
    }

    void foldersAndHeldFilesAreNotRead()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"preferences.ini"_s);
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(DurableFile::read(folder, 1 << 20).kind, DurableFile::ReadResult::Kind::NotRegular);
        QVERIFY(!DurableFile::replace(folder, newBytes).isEmpty());
        QVERIFY(QFileInfo(folder).isDir());

        const QString held = dir.filePath(u"held.ini"_s);
        QVERIFY(DurableFile::create(held, oldBytes).isEmpty());
        Obstacle inTheWay(Obstacle::Kind::HeldOpen, held);
        const DurableFile::ReadResult read = DurableFile::read(held, 1 << 20);
        QCOMPARE(read.kind, DurableFile::ReadResult::Kind::Unreadable);
        QCOMPARE(read.reason, u"another program has it open"_s);
    }

    // A profile folder in Japanese, and one deeper than MAX_PATH.
    void pathsInAnyScriptAndOfAnyLength_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("Japanese") << u"ユーザー/アプリ データ/Rudozu/preferences.ini"_s;
        QTest::newRow("beyond MAX_PATH") << QString(u"a-folder-name-of-forty-characters-long/"_s.repeated(8)
                                                + u"preferences.ini"_s);
    }

    void pathsInAnyScriptAndOfAnyLength()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        const QString path = dir.filePath(relative);
        QCOMPARE(DurableFile::read(path, 1 << 20).kind, DurableFile::ReadResult::Kind::Missing);
        // The first save makes the folders.
        QVERIFY(DurableFile::replace(path, oldBytes).isEmpty());
        QVERIFY(DurableFile::replace(path, newBytes).isEmpty());
        const DurableFile::ReadResult read = DurableFile::read(path, 1 << 20);
        QCOMPARE(read.kind, DurableFile::ReadResult::Kind::Read);
        QCOMPARE(read.data, newBytes);
        QVERIFY(!DurableFile::create(path, oldBytes).isEmpty());
        QCOMPARE(DurableFile::read(path, 1 << 20).data, newBytes);
    }

    void preferencesLiveInTheRoamingApplicationData()
    {
        const QString roaming = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
        QVERIFY(!roaming.isEmpty());
        QCOMPARE(PreferencesStore::defaultFilePath().toLower(),
            (roaming + u"/Rudozu/preferences.ini"_s).toLower());
    }
};

QTEST_GUILESS_MAIN(TestDurableFileWindows)
#include "tst_durablefile_windows.moc"
