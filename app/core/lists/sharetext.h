#pragma once

#include "result.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <string>

// Why a share text could not be made or decoded. layer() tells which of the
// nested encodings did not hold; message() is a description for the debug log.
class CodecError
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
    [[nodiscard]] const QString &message() const noexcept { return m_message; }

private:
    Layer m_layer;
    QString m_message;
};

// Turns a JSON object into share text and back: compact JSON, UTF-8, one gzip
// member, padded standard Base64 on one line.
namespace ShareText {

// Decoding refuses share texts that inflate to more than this many bytes.
inline constexpr qsizetype maxInflatedSize = 16 * 1024 * 1024;
// Decoding refuses JSON with arrays and objects nested deeper than this.
inline constexpr int maxNestingDepth = 512;

// Fails with layer Type when object is not a JSON object, and with layer
// Utf8 when one of its strings is not valid UTF-8.
Result<QString, CodecError> encode(const nlohmann::ordered_json &object);

// Decodes the text exactly as given (no trimming, no percent-decoding).
// Fails at the first layer that does not hold. Only running out of memory
// throws (std::bad_alloc).
Result<nlohmann::ordered_json, CodecError> decode(const QString &text);

} // namespace ShareText
