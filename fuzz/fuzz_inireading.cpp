// The preferences file's reader and writer against QSettings, which reads and
// writes the same INI format: a file read here reads the same in QSettings;
// what is written here reads back unchanged, here and in QSettings; a text
// the program sets reads back in QSettings as that text.

#include "fuzzcheck.h"
#include "inidocument.h"

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// A key QSettings can be asked for: value() drops a leading, a trailing and
// a doubled "/".
bool reachable(const QString &key)
{
    return !key.isEmpty() && !key.startsWith(u'/') && !key.endsWith(u'/')
        && !key.contains(QStringLiteral("//"));
}

// One file for every reading: QSettings keeps a file it has read (a name
// of its own each time would have it keep some from every input, which
// libFuzzer takes for a leak and checks at length), and reads it again only
// when its size has changed. So a comment line after the text makes each
// writing's size differ from the one before (the text has no quote or
// escape open at its end: the comment stays a line of its own).
QString writeForQSettings(const QByteArray &data)
{
    static QTemporaryDir dir;
    static qsizetype lastSize = -1;
    QByteArray text = data + "\n;";
    if (text.size() == lastSize)
        text += ';';
    lastSize = text.size();
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    fuzzcheck::require(
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size(),
        "the test file can be written");
    return path;
}

struct Reading
{
    QStringList keys;
    QHash<QString, QVariant> values;
};

Reading readWithQSettings(const QByteArray &data)
{
    const QString path = writeForQSettings(data);
    Reading reading;
    {
        QSettings settings(path, QSettings::IniFormat);
        reading.keys = settings.allKeys();
        for (const QString &key : std::as_const(reading.keys)) {
            if (reachable(key))
                reading.values.insert(key, settings.value(key));
        }
    }
    return reading;
}

// QSettings' typed value against what the document holds.
void requireSameValue(const IniDocument::Value &ours, const QVariant &theirs)
{
    if (const auto *text = std::get_if<QString>(&ours)) {
        const std::optional<QString> asText = IniDocument::textOf(ours);
        const int type = theirs.metaType().id();
        const bool theirsIsText = type == QMetaType::QString || type == QMetaType::QByteArray;
        fuzzcheck::require(
            asText.has_value() == theirsIsText, "a value is a text in both or neither");
        if (asText)
            fuzzcheck::require(*asText == theirs.toString(), "a text reads as QSettings reads it");
        return;
    }
    const auto &list = std::get<QStringList>(ours);
    const bool typed = std::any_of(list.cbegin(), list.cend(), [](const QString &item) {
        return item.startsWith(u'@') && !item.startsWith(QStringLiteral("@@"));
    });
    if (typed) {
        fuzzcheck::require(theirs.metaType().id() == QMetaType::QVariantList,
            "a list with a typed item is a list of values in QSettings");
        fuzzcheck::require(theirs.toList().size() == list.size(), "the list has as many items");
        return;
    }
    QStringList expected = list;
    for (QString &item : expected) {
        if (item.startsWith(u'@'))
            item.remove(0, 1);
    }
    fuzzcheck::require(theirs.metaType().id() == QMetaType::QStringList, "a list of texts");
    fuzzcheck::require(theirs.toStringList() == expected, "each item reads as QSettings reads it");
}

bool streamed(const QString &text)
{
    return text.startsWith(QStringLiteral("@Variant("))
        || text.startsWith(QStringLiteral("@DateTime("));
}

// QSettings reads streamed values while it reads the file, with QDataStream,
// which believes the sizes a damaged stream gives (gigabytes): a document
// that holds one is not given to QSettings.
bool holdsStreamedValue(const IniDocument &document)
{
    const QStringList keys = document.keys();
    return std::any_of(keys.cbegin(), keys.cend(), [&document](const QString &key) {
        const IniDocument::Value value = *document.value(key);
        if (const auto *text = std::get_if<QString>(&value))
            return streamed(*text);
        const auto &list = std::get<QStringList>(value);
        return std::any_of(list.cbegin(), list.cend(), streamed);
    });
}

// What QSettings reads from `data` is what `document` holds.
void requireReadAlike(const IniDocument &document, const QByteArray &data)
{
    if (holdsStreamedValue(document))
        return;
    const Reading theirs = readWithQSettings(data);
    const QStringList ours = document.keys();
    fuzzcheck::require(QSet<QString>(ours.cbegin(), ours.cend())
            == QSet<QString>(theirs.keys.cbegin(), theirs.keys.cend()),
        "QSettings finds the same keys");
    for (auto it = theirs.values.cbegin(); it != theirs.values.cend(); ++it)
        requireSameValue(*document.value(it.key()), it.value());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzcheck::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = fuzzcheck::bytes(data, size);
    const IniDocument::Parsed first = IniDocument::parse(input);
    if (first.problems.isEmpty())
        requireReadAlike(first.document, input);

    // Written back: read again without a problem, to the same values, here
    // and in QSettings.
    const QByteArray written = first.document.serialize();
    const IniDocument::Parsed second = IniDocument::parse(written);
    fuzzcheck::require(second.problems.isEmpty(), "what is written reads without a problem");
    const QStringList keys = first.document.keys();
    const QStringList secondKeys = second.document.keys();
    fuzzcheck::require(QSet<QString>(keys.cbegin(), keys.cend())
            == QSet<QString>(secondKeys.cbegin(), secondKeys.cend()),
        "the same keys come back");
    for (const QString &key : keys)
        fuzzcheck::require(first.document.value(key) == second.document.value(key),
            "every value comes back as it was read");
    requireReadAlike(second.document, written);
    fuzzcheck::require(second.document.serialize() == written, "a second writing changes nothing");

    // A text the program sets, under a key made of the input's start.
    const QString text = fuzzcheck::text(data, size);
    const QString key = text.left(12);
    IniDocument changed = first.document;
    if (!changed.setText(key, text)) {
        fuzzcheck::require(key.isEmpty(), "only the empty key is refused");
        return 0;
    }
    const QByteArray withText = changed.serialize();
    const IniDocument::Parsed third = IniDocument::parse(withText);
    fuzzcheck::require(third.problems.isEmpty(), "a set text is written so that it reads");
    fuzzcheck::require(third.document.text(key) == text, "the set text reads back here");
    if (reachable(key) && !holdsStreamedValue(third.document)) {
        const Reading theirs = readWithQSettings(withText);
        fuzzcheck::require(
            theirs.values.value(key).toString() == text, "the set text reads back in QSettings");
    }
    return 0;
}
