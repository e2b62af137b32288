/*
 * Checks a codec that packs a JSON object into one line of Base64 over gzip over UTF-8 JSON, and
 * unpacks it again. The helpers build and open the layers with zlib directly, so a test can damage
 * one layer while the ones around it stay valid. Each refused text is matched with the layer
 * expected to report it: Base64, Gzip, Utf8, Json or Type, in the order decoding passes through
 * them. A slot ending in _data fills a table, and QTest runs the slot of the same name once per
 * row. Python serves as an independent second implementation.
 */
#include "sharetext.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <optional>

using Json = nlohmann::ordered_json;
using Layer = CodecError::Layer;

// QTest::addColumn and QFETCH carry values through the meta-type system, which has to know Layer
// before it can be a column of rejects_data().
Q_DECLARE_METATYPE(Layer)

namespace {

// A list as the exchange writes it: member order that is not alphabetical,
// integers, booleans and Japanese text.
const Json sampleList = Json::parse(R"({"listName":"朝のルーティン","timers":[
    {"duration":180,"step":true,"name":"タイマー 1"},
    {"duration":0,"step":false,"name":"Stretch 🧘"},
    {"duration":-5,"step":true,"name":"\"quoted\" \\ back"}]})");

// gzip exactly as given, without going through the codec.
QByteArray gzipBytes(const QByteArray &data)
{
    // Value-initialised because zlib reads the allocator fields at init; null there selects its
    // default allocator.
    z_stream stream {};
    // 15 is the largest window, and adding 16 asks zlib for a gzip header and trailer instead of
    // the zlib ones.
    if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    // deflateBound() gives the worst-case size for this stream, so a single deflate() call with
    // Z_FINISH can complete without a loop that grows the buffer.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate failed");
    // Cuts the worst-case buffer to the bytes really written; leftover bytes would count as
    // trailing garbage after the gzip member.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Returns an empty array when the data is not a complete gzip member or inflates to more than the
// 1 MiB buffer. Bytes after the first member go unnoticed here, because inflate() stops at the end
// of the stream.
QByteArray gunzipBytes(const QByteArray &data)
{
    z_stream stream {};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        qFatal("inflateInit2 failed");
    QByteArray out(1 << 20, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    // With Z_FINISH the whole stream must fit in one call; any result but Z_STREAM_END means cut,
    // damaged or oversized data.
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return {};
    out.resize(qsizetype(stream.total_out));
    return out;
}

QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Wraps any bytes, valid JSON or not, in intact outer layers, so that decoding gets as far as the
// UTF-8, JSON or type check.
QString shareTextOf(const QByteArray &json)
{
    return base64(gzipBytes(json));
}

// The gzip bytes of a valid share text, for tampering with.
QByteArray sampleGzip()
{
    return QByteArray::fromBase64(ShareText::encode(sampleList).value().toLatin1());
}

// The object counts as the first level and the arrays supply the rest: nested(3) gives {"a":[[]]}.
// The depth must be at least 2, since 1 would leave the member without a value.
QByteArray nested(int depth)
{
    return "{\"a\":" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + '}';
}

} // namespace

class TestShareText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void writesTheDocumentedLayers();
    void acceptsUrlSafeAlphabet();
    void rejects_data();
    void rejects();
    void nestingAtTheCapDecodes();
    void compressRejectsWhatIsNotAnObject();
    void interoperatesWithPython();
};

void TestShareText::roundTrip_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("list") << QByteArray::fromStdString(sampleList.dump());
    // The integers are the smallest signed and the largest unsigned 64-bit values, which a detour
    // through double would change. "z" before "a" shows whether members get sorted.
    QTest::newRow("member order and number kinds")
        << QByteArray(R"({"z":1,"a":180.0,"m":-9223372036854775808,"b":18446744073709551615,)"
                      R"("n":null,"t":true,"f":false,"o":{"y":[],"x":{}}})");
    QTest::newRow("escapes") << QByteArray(R"({"s":"tab\t nl\n ctl\u0001 slash/ quote\" 日本"})");
}

void TestShareText::roundTrip()
{
    QFETCH(QByteArray, json);
    const Json object = Json::parse(json.toStdString());

    const QString text = ShareText::encode(object).value();
    const Json decoded = ShareText::decode(text).value();

    // Comparing the dumps also tells 180 from 180.0 and catches reordering.
    QCOMPARE(QByteArray::fromStdString(decoded.dump()), QByteArray::fromStdString(object.dump()));
}

void TestShareText::writesTheDocumentedLayers()
{
    const QString text = ShareText::encode(sampleList).value();

    // One line of padded standard Base64.
    QVERIFY(text.size() % 4 == 0);
    // isLetterOrNumber() also accepts letters such as タ, so the limit of 128 is what narrows it to
    // ASCII.
    for (const QChar c : text)
        QVERIFY2((c.isLetterOrNumber() && c.unicode() < 128) || c == u'+' || c == u'/' || c == u'=',
            qPrintable(text));
    // These four characters are the gzip magic and method: 1f 8b 08 splits into the 6-bit values
    // 7, 56, 44 and 8, which are H, 4, s and I.
    QVERIFY(text.startsWith(u"H4sI"));
    // QByteArray::fromBase64() skips characters it does not know, so decoding alone proves little;
    // encoding the bytes again must give the identical text.
    QCOMPARE(QByteArray::fromBase64(text.toLatin1()).toBase64(), text.toLatin1());

    // A minimal gzip header: deflate, no flags.
    const QByteArray gzip = QByteArray::fromBase64(text.toLatin1());
    // The length is passed explicitly because the literal holds a zero byte, where a plain C
    // string would end.
    QCOMPARE(gzip.left(4), QByteArray("\x1f\x8b\x08\x00", 4));

    // Compact UTF-8 JSON inside, non-ASCII characters written as themselves.
    const QByteArray json = gunzipBytes(gzip);
    QCOMPARE(json, QByteArray::fromStdString(sampleList.dump()));
    QVERIFY(json.contains("朝のルーティン"));
}

void TestShareText::acceptsUrlSafeAlphabet()
{
    // Find a share text that uses both characters that differ between the alphabets.
    QString text;
    // Changing the number and the name's length changes the compressed bytes, until a text holds
    // both characters. After 1000 attempts the check below fails instead of the loop running on.
    for (int i = 0; i < 1000 && !(text.contains(u'+') && text.contains(u'/')); ++i)
        text = ShareText::encode(Json { { "n", i }, { "name", std::string(i, 'x') } })
                   .value();
    QVERIFY(text.contains(u'+') && text.contains(u'/'));

    QString urlSafe = text;
    urlSafe.replace(u'+', u'-').replace(u'/', u'_');
    QCOMPARE(QByteArray::fromStdString(ShareText::decode(urlSafe).value().dump()),
        QByteArray::fromStdString(ShareText::decode(text).value().dump()));
}

void TestShareText::rejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Layer>("layer");

    const QString valid = ShareText::encode(sampleList).value();
    const QByteArray gzip = sampleGzip();

    // A valid share text that ends in padding.
    QString padded;
    // Padding appears as soon as the gzip size is not a multiple of 3, so the name grows until
    // that happens.
    for (int i = 0; !padded.endsWith(u'='); ++i)
        padded = ShareText::encode(Json { { "name", std::string(i, 'x') } }).value();

    QTest::newRow("line end after") << valid + u'\n' << Layer::Base64;
    QTest::newRow("CR LF after") << valid + u"\r\n" << Layer::Base64;
    QTest::newRow("space inside") << valid.left(8) + u' ' + valid.mid(8) << Layer::Base64;
    // The length stays a multiple of 4 here, so a check of the length alone would let this
    // through; the row above changes the length as well.
    QTest::newRow("space in place of a character")
        << valid.left(8) + u' ' + valid.mid(9) << Layer::Base64;
    // Two line breaks add four characters, so again the length does not give them away.
    QTest::newRow("line breaks every 76 characters")
        << valid.left(76) + u"\r\n" + valid.mid(76, 76) + u"\r\n" + valid.mid(152) << Layer::Base64;
    QTest::newRow("leading space") << u' ' + valid << Layer::Base64;
    // remove() changes the string it is called on; the copy keeps the padding for the
    // percent-encoded row below.
    QTest::newRow("padding removed") << QString(padded).remove(u'=') << Layer::Base64;
    QTest::newRow("plain JSON") << QStringLiteral(R"({"name":"x","timers":[]})") << Layer::Base64;
    QTest::newRow("percent-encoded padding")
        << padded.left(padded.indexOf(u'=')) + u"%3D%3D" << Layer::Base64;
    QTest::newRow("padding inside") << u"AA==" + valid << Layer::Base64;
    // One character carries 6 bits, too few for a byte, so a group with three padding characters
    // cannot stand for anything.
    QTest::newRow("three padding characters")
        << valid.left(valid.size() - 4) + u"A===" << Layer::Base64;
    QTest::newRow("non-ASCII character") << valid.left(valid.size() - 4) + u"AAÄA" << Layer::Base64;
    // In the last group, A and B are 000000 and 000001. The first 8 bits make a zero byte and the
    // remaining 0001 is left over, where canonical Base64 has zeros ("AA=="). Accepting it would
    // give one document several spellings.
    QTest::newRow("spare bits set") << QStringLiteral("H4sIAB==") << Layer::Base64;

    QTest::newRow("empty text") << QString() << Layer::Gzip;
    QTest::newRow("not gzip") << base64("not a gzip member") << Layer::Gzip;
    // qCompress() puts a 4-byte length before its zlib stream; mid(4) drops it, leaving a proper
    // zlib stream whose only fault is not being gzip.
    QTest::newRow("zlib instead of gzip")
        << base64(qCompress(QByteArray("{}")).mid(4)) << Layer::Gzip;
    // A gzip member ends with a 4-byte CRC and a 4-byte length. Only the length is cut off here,
    // so the compressed data itself is still complete.
    QTest::newRow("truncated") << base64(gzip.left(gzip.size() - 4)) << Layer::Gzip;
    QTest::newRow("header only") << base64(gzip.left(10)) << Layer::Gzip;
    {
        QByteArray corrupt = gzip;
        // Index 10 is the first byte after the fixed gzip header, which carries no optional fields
        // here.
        corrupt[10] = '\xff'; // block type 3 does not exist
        QTest::newRow("corrupt deflate") << base64(corrupt) << Layer::Gzip;
    }
    {
        QByteArray wrongCrc = gzip;
        // The CRC starts 8 bytes before the end. Flipping one bit is certain to make it differ
        // from the right value.
        wrongCrc[gzip.size() - 8] = char(wrongCrc[gzip.size() - 8] ^ 1);
        QTest::newRow("wrong CRC") << base64(wrongCrc) << Layer::Gzip;
    }
    {
        QByteArray wrongLength = gzip;
        wrongLength[gzip.size() - 4] = char(wrongLength[gzip.size() - 4] + 1);
        QTest::newRow("wrong length") << base64(wrongLength) << Layer::Gzip;
    }
    QTest::newRow("trailing garbage") << base64(gzip + "x") << Layer::Gzip;
    // The gzip format allows members to follow one another, and common tools join them; a share
    // text must hold exactly one.
    QTest::newRow("two members") << base64(gzip + gzip) << Layer::Gzip;
    // One byte over the limit. Spaces are valid UTF-8 and shrink to very little, so neither the
    // text layer nor the size of the input can cause the refusal.
    QTest::newRow("inflates beyond the cap")
        << shareTextOf(QByteArray(ShareText::maxInflatedSize + 1, ' ')) << Layer::Gzip;

    QTest::newRow("invalid byte") << shareTextOf("{\"name\":\"\xff\"}") << Layer::Utf8;
    QTest::newRow("overlong slash") << shareTextOf("{\"name\":\"\xc0\xaf\"}") << Layer::Utf8;
    QTest::newRow("encoded surrogate") << shareTextOf("{\"name\":\"\xed\xa0\x80\"}") << Layer::Utf8;
    // f4 90 80 80 would be U+110000, the first value past the Unicode range.
    QTest::newRow("beyond U+10FFFF")
        << shareTextOf("{\"name\":\"\xf4\x90\x80\x80\"}") << Layer::Utf8;
    // The JSON value is already complete before the two stray bytes. Utf8 as the expected layer
    // therefore pins the order: the bytes are checked before the JSON is parsed, which would
    // report text after the value.
    QTest::newRow("cut sequence at end") << shareTextOf("{\"name\":\"\"}\xe6\x97") << Layer::Utf8;

    QTest::newRow("unfinished JSON") << shareTextOf(R"({"name":)") << Layer::Json;
    QTest::newRow("text after the value") << shareTextOf("{} {}") << Layer::Json;
    // A byte-order mark is valid UTF-8, so the Utf8 layer lets it pass. nlohmann's parser skips a
    // leading one by itself, so plain parsing would accept this text.
    QTest::newRow("byte-order mark") << shareTextOf("\xef\xbb\xbf{}") << Layer::Json;
    QTest::newRow("empty JSON") << shareTextOf("") << Layer::Json;
    // The largest double is about 1.8e308.
    QTest::newRow("number out of range") << shareTextOf(R"({"d":1e400})") << Layer::Json;
    QTest::newRow("deep nesting") << shareTextOf(nested(100000)) << Layer::Json;
    // The smallest refused depth; nestingAtTheCapDecodes() covers the largest accepted one.
    QTest::newRow("one level too deep")
        << shareTextOf(nested(ShareText::maxNestingDepth + 1)) << Layer::Json;

    QTest::newRow("empty array") << shareTextOf("[]") << Layer::Type;
    QTest::newRow("array of objects") << shareTextOf(R"([{"name":"x"}])") << Layer::Type;
    // The JSON value is a string that merely contains the text of an object.
    QTest::newRow("string") << shareTextOf(R"("{}")") << Layer::Type;
    QTest::newRow("number") << shareTextOf("180") << Layer::Type;
    QTest::newRow("null") << shareTextOf("null") << Layer::Type;
}

void TestShareText::rejects()
{
    QFETCH(QString, text);
    QFETCH(Layer, layer);

    const Result<Json, CodecError> decoded = ShareText::decode(text);
    // QFAIL leaves the function, so error() below is read only when decoding really failed.
    if (decoded)
        QFAIL(qPrintable(u"decoded to " + QString::fromStdString(decoded->dump()).left(80)));
    QVERIFY2(decoded.error().layer() == layer, qPrintable(decoded.error().message()));
    QVERIFY(!decoded.error().message().isEmpty());
}

void TestShareText::nestingAtTheCapDecodes()
{
    const Json deepest
        = ShareText::decode(shareTextOf(nested(ShareText::maxNestingDepth)))
              .value();
    QVERIFY(deepest.is_object());

    // Brackets inside strings are text, not nesting.
    const QByteArray brackets(100000, '[');
    // The first string opens with an escaped quote and the second closes after an escaped
    // backslash. A depth counter that takes the escapes wrongly loses track of where a string ends
    // and counts the 100000 brackets.
    const Json text = ShareText::decode(
        shareTextOf("{\"s\":\"\\\"" + brackets + "\",\"t\":\"" + brackets + "\\\\\"}"))
                          .value();
    // The brackets plus the one backslash that the escape stands for: 100001 characters.
    QCOMPARE(text["t"].get<std::string>().size(), size_t(brackets.size() + 1));
}

void TestShareText::compressRejectsWhatIsNotAnObject()
{
    // Gives an empty optional when encoding succeeds, which compares unequal to every Layer, so an
    // accepted value fails the comparison too.
    const auto layerOf = [](const Json &value) {
        const Result<QString, CodecError> encoded = ShareText::encode(value);
        return encoded ? std::optional<Layer>() : std::optional(encoded.error().layer());
    };
    QCOMPARE(layerOf(Json::array()), Layer::Type);
    // This makes a JSON string holding two braces; the constructor does not parse its argument.
    QCOMPARE(layerOf(Json("{}")), Layer::Type);
    QCOMPARE(layerOf(Json { { "name", "\xff" } }), Layer::Utf8);
}

void TestShareText::interoperatesWithPython()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");

    // Feeds the input to a Python script and returns what it printed. A failed script only logs
    // its error output, so the callers have to check the result.
    const auto run = [&python](const char *script, const QByteArray &input) {
        QProcess process;
        process.start(python, { QStringLiteral("-c"), QString::fromLatin1(script) });
        process.write(input);
        // The scripts read standard input to its end; without closing it they would wait until the
        // timeout.
        process.closeWriteChannel();
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            qWarning() << process.readAllStandardError();
        return process.readAllStandardOutput();
    };

    // Python encodes, we decode.
    const QByteArray theirs = run(R"(
import base64, gzip, json, sys
obj = json.loads(sys.stdin.buffer.read().decode('utf-8'))
data = json.dumps(obj, separators=(',', ':'), ensure_ascii=False).encode('utf-8')
sys.stdout.write(base64.b64encode(gzip.compress(data)).decode('ascii'))
)",
        QByteArray::fromStdString(sampleList.dump()));
    QVERIFY(!theirs.isEmpty());
    QCOMPARE(QByteArray::fromStdString(
                 ShareText::decode(QString::fromLatin1(theirs)).value().dump()),
        QByteArray::fromStdString(sampleList.dump()));

    // We encode, Python decodes strictly and writes the JSON text it found.
    const QByteArray json = run(R"(
import base64, gzip, json, sys
data = gzip.decompress(base64.b64decode(sys.stdin.buffer.read(), validate=True))
obj = json.loads(data.decode('utf-8'))
assert isinstance(obj, dict)
sys.stdout.buffer.write(json.dumps(obj, separators=(',', ':'), ensure_ascii=False).encode('utf-8'))
)",
        ShareText::encode(sampleList).value().toLatin1());
    // Python dictionaries keep insertion order, so a byte-for-byte match also covers the order of
    // the members.
    QCOMPARE(json, QByteArray::fromStdString(sampleList.dump()));
}

QTEST_GUILESS_MAIN(TestShareText)
#include "tst_sharetext.moc"
