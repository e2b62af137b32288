#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>

// A share text that could not be decoded. layer() tells which of the nested
// encodings did not hold; what() is a description for the debug log.
class CodecError : public std::runtime_error
{
public:
    enum class Layer {
        Base64, // not strict padded Base64 (standard or URL-safe alphabet)
        Gzip, // not exactly one valid gzip member, or inflates beyond the size cap
        Utf8, // the inflated bytes are not valid UTF-8
        Json, // not JSON text, or nested deeper than the cap
        Type, // valid JSON, but not an object
    };

    CodecError(Layer layer, const std::string &detail);

    [[nodiscard]] Layer layer() const noexcept { return m_layer; }

private:
    Layer m_layer;
};

// Turns a JSON object into share text and back: compact JSON, UTF-8, one gzip
// member, padded standard Base64 on one line.
class CompressionUtils
{
public:
    CompressionUtils() = delete;

    // Decoding refuses share texts that inflate to more than this many bytes.
    static constexpr qsizetype maxInflatedSize = 16 * 1024 * 1024;
    // Decoding refuses JSON with arrays and objects nested deeper than this.
    static constexpr int maxNestingDepth = 512;

    // Throws CodecError (layer Type) when object is not a JSON object, and
    // (layer Utf8) when one of its strings is not valid UTF-8.
    [[nodiscard]] static QString compressJson(const nlohmann::ordered_json &object);

    // Decodes the text exactly as given (no trimming, no percent-decoding).
    // Throws CodecError at the first layer that does not hold.
    [[nodiscard]] static nlohmann::ordered_json decompressToJson(const QString &text);
};
