#include "sharetext.h"

#include <QByteArray>
#include <QScopeGuard>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <array>
#include <exception>
#include <new>

namespace {

// Where a layer does not hold, deep inside the codec; the public functions
// return the error it carries.
class Failure : public std::exception
{
public:
    Failure(CodecError::Layer layer, const std::string &detail)
        : error(layer, detail)
    { }

    [[nodiscard]] const char *what() const noexcept override { return "share text codec failure"; }

    CodecError error;
};

constexpr char base64Alphabet[]
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of each ASCII character in the standard or the URL-safe
// alphabet, -1 for every other character (the padding '=' included).
constexpr std::array<qint8, 128> base64Values = [] {
    std::array<qint8, 128> values {};
    values.fill(-1);
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(base64Alphabet[i])] = static_cast<qint8>(i);
    values['-'] = 62;
    values['_'] = 63;
    return values;
}();

// gzip wrapper around a raw deflate stream with a 32 KiB window.
constexpr int gzipWindowBits = 15 + 16;
constexpr int compressionLevel = 6;
constexpr int memoryLevel = 8;

std::string describe(const char *what, qsizetype value)
{
    return std::string(what) + std::to_string(value);
}

QString encodeBase64(const char *data, qsizetype size)
{
    QString text((size + 2) / 3 * 4, Qt::Uninitialized);
    QChar *out = text.data();
    const auto *in = reinterpret_cast<const unsigned char *>(data);
    const auto put
        = [&out](quint32 sextet) { *out++ = QLatin1Char(base64Alphabet[sextet & 0x3f]); };

    qsizetype i = 0;
    for (; i + 3 <= size; i += 3) {
        const quint32 bits = quint32(in[i]) << 16 | quint32(in[i + 1]) << 8 | in[i + 2];
        put(bits >> 18);
        put(bits >> 12);
        put(bits >> 6);
        put(bits);
    }
    if (size - i == 1) {
        const quint32 bits = quint32(in[i]) << 16;
        put(bits >> 18);
        put(bits >> 12);
        *out++ = u'=';
        *out++ = u'=';
    } else if (size - i == 2) {
        const quint32 bits = quint32(in[i]) << 16 | quint32(in[i + 1]) << 8;
        put(bits >> 18);
        put(bits >> 12);
        put(bits >> 6);
        *out++ = u'=';
    }
    return text;
}

// Strict decoding: the length is a multiple of four, the padding is present,
// nothing but alphabet characters precede it, and the bits that the padding
// leaves over are zero.
QByteArray decodeBase64(const QString &text)
{
    using Layer = CodecError::Layer;
    const qsizetype length = text.size();
    if (length % 4 != 0)
        throw Failure(Layer::Base64, describe("length is not a multiple of four: ", length));

    const auto *in = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype padding = 0;
    if (length > 0 && in[length - 1] == u'=')
        padding = in[length - 2] == u'=' ? 2 : 1;

    QByteArray bytes(length / 4 * 3 - padding, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    const qsizetype dataLength = length - padding;
    quint32 bits = 0;
    int count = 0;
    for (qsizetype i = 0; i < dataLength; ++i) {
        const char16_t c = in[i];
        const int value = c < 128 ? base64Values[c] : -1;
        if (value < 0)
            throw Failure(Layer::Base64, describe("invalid character at position ", i));
        bits = bits << 6 | quint32(value);
        if (++count == 4) {
            out[0] = static_cast<unsigned char>(bits >> 16);
            out[1] = static_cast<unsigned char>(bits >> 8);
            out[2] = static_cast<unsigned char>(bits);
            out += 3;
            bits = 0;
            count = 0;
        }
    }
    if (padding == 1) {
        // Three characters: 18 bits, two bytes and two spare bits.
        if (bits & 0x3)
            throw Failure(Layer::Base64, "non-zero bits before the padding");
        out[0] = static_cast<unsigned char>(bits >> 10);
        out[1] = static_cast<unsigned char>(bits >> 2);
    } else if (padding == 2) {
        // Two characters: 12 bits, one byte and four spare bits.
        if (bits & 0xf)
            throw Failure(Layer::Base64, "non-zero bits before the padding");
        out[0] = static_cast<unsigned char>(bits >> 4);
    }
    return bytes;
}

// Setting up a deflate stream allocates and clears about 256 KiB of tables,
// which takes far longer than compressing a typical list, so each thread keeps
// one stream and resets it for every member.
class Deflater
{
public:
    Deflater()
    {
        if (deflateInit2(&m_stream, compressionLevel, Z_DEFLATED, gzipWindowBits, memoryLevel,
                Z_DEFAULT_STRATEGY)
            != Z_OK)
            throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&m_stream); }
    Q_DISABLE_COPY_MOVE(Deflater)

    z_stream &reset()
    {
        deflateReset(&m_stream);
        return m_stream;
    }

private:
    z_stream m_stream {};
};

QByteArray gzip(const std::string &data)
{
    thread_local Deflater deflater;
    z_stream &stream = deflater.reset();

    // deflateBound() covers the whole member, header and trailer included, so
    // a single call with Z_FINISH completes it.
    QByteArray compressed(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(compressed.data());
    stream.avail_out = uInt(compressed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw std::bad_alloc();
    compressed.resize(qsizetype(stream.total_out));
    return compressed;
}

QByteArray gunzip(const QByteArray &compressed)
{
    using Layer = CodecError::Layer;
    constexpr qsizetype cap = ShareText::maxInflatedSize;
    // Deflate cannot expand data by more than a few bytes per 16 KiB block, so
    // a longer input either inflates beyond the cap or carries trailing bytes.
    if (compressed.size() > cap + cap / 1024 + 1024)
        throw Failure(Layer::Gzip, "too large");

    z_stream stream {};
    if (inflateInit2(&stream, gzipWindowBits) != Z_OK)
        throw std::bad_alloc();
    const auto cleanup = qScopeGuard([&stream] { inflateEnd(&stream); });

    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());

    // One byte beyond the cap tells an output of exactly the cap from a larger one.
    QByteArray inflated(qBound(qsizetype(1024), compressed.size() * 4, cap + 1), Qt::Uninitialized);
    for (;;) {
        const auto produced = qsizetype(stream.total_out);
        stream.next_out = reinterpret_cast<Bytef *>(inflated.data() + produced);
        stream.avail_out = uInt(inflated.size() - produced);

        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            break;
        if (result == Z_MEM_ERROR)
            throw std::bad_alloc();
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw Failure(Layer::Gzip, stream.msg ? stream.msg : "corrupt data");
        if (stream.avail_out == 0) {
            if (inflated.size() > cap)
                throw Failure(Layer::Gzip, "too large");
            inflated.resize(qMin(inflated.size() * 2, cap + 1));
        } else if (stream.avail_in == 0) {
            throw Failure(Layer::Gzip, "unexpected end of data");
        }
    }
    if (stream.total_out > uLong(cap))
        throw Failure(Layer::Gzip, "too large");
    if (stream.avail_in != 0)
        throw Failure(Layer::Gzip, describe("bytes after the gzip member: ", stream.avail_in));
    inflated.resize(qsizetype(stream.total_out));
    return inflated;
}

// Throws when arrays and objects nest deeper than the cap. nlohmann's parser
// itself copes with any depth, but dumping, copying and comparing recurse.
// The text is valid UTF-8, so no byte of a multi-byte sequence looks like a
// bracket or a quote; malformed JSON is left for the parser to report.
void checkNestingDepth(const char *begin, const char *end)
{
    int depth = 0;
    bool inString = false;
    for (const char *p = begin; p != end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\')
                ++p; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            if (p == end)
                break;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > ShareText::maxNestingDepth)
                throw Failure(CodecError::Layer::Json,
                    describe("nested deeper than ", ShareText::maxNestingDepth));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

const char *layerName(CodecError::Layer layer)
{
    switch (layer) {
    case CodecError::Layer::Base64:
        return "Invalid Base64: ";
    case CodecError::Layer::Gzip:
        return "Invalid gzip data: ";
    case CodecError::Layer::Utf8:
        return "Invalid UTF-8: ";
    case CodecError::Layer::Json:
        return "Invalid JSON: ";
    case CodecError::Layer::Type:
        return "Wrong JSON type: ";
    }
    return "";
}

// The text's object; throws Failure at the first layer that does not hold.
nlohmann::ordered_json decodeLayers(const QString &text)
{
    const QByteArray bytes = gunzip(decodeBase64(text));
    if (!bytes.isValidUtf8())
        throw Failure(CodecError::Layer::Utf8, "malformed UTF-8 sequence");

    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // nlohmann skips a byte-order mark silently; U+FEFF is not JSON whitespace.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        throw Failure(CodecError::Layer::Json, "byte-order mark before the value");
    checkNestingDepth(begin, end);

    nlohmann::ordered_json value;
    try {
        value = nlohmann::ordered_json::parse(begin, end);
    } catch (const nlohmann::json::exception &error) {
        throw Failure(CodecError::Layer::Json, error.what());
    }
    if (!value.is_object())
        throw Failure(
            CodecError::Layer::Type, std::string("expected an object, got ") + value.type_name());
    return value;
}

} // namespace

CodecError::CodecError(Layer layer, const std::string &detail)
    : m_layer(layer)
    , m_message(QString::fromUtf8(layerName(layer) + detail))
{ }

Result<QString, CodecError> ShareText::encode(const nlohmann::ordered_json &object)
{
    if (!object.is_object())
        return CodecError(
            CodecError::Layer::Type, std::string("expected an object, got ") + object.type_name());
    std::string json;
    try {
        json = object.dump();
    } catch (const nlohmann::json::type_error &error) {
        return CodecError(CodecError::Layer::Utf8, error.what());
    }
    const QByteArray compressed = gzip(json);
    return encodeBase64(compressed.constData(), compressed.size());
}

Result<nlohmann::ordered_json, CodecError> ShareText::decode(const QString &text)
{
    try {
        return decodeLayers(text);
    } catch (const Failure &failure) {
        return failure.error;
    }
}
