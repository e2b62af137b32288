// The share-text decoder: anything that decodes encodes again, and decoding
// that encoding gives the same object; the encoding is then a fixed point.

#include "sharetext.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Result<nlohmann::ordered_json, CodecError> first
        = ShareText::decode(fuzzcheck::text(data, size));
    if (!first)
        return 0;
    const Result<QString, CodecError> encoded = ShareText::encode(*first);
    fuzzcheck::require(encoded.hasValue(), "a decoded object encodes");
    const Result<nlohmann::ordered_json, CodecError> second
        = ShareText::decode(*encoded);
    fuzzcheck::require(second.hasValue(), "an encoded object decodes");
    fuzzcheck::require(*second == *first, "decode, encode, decode gives the same object");
    const Result<QString, CodecError> again = ShareText::encode(*second);
    fuzzcheck::require(again.hasValue() && *again == *encoded, "the encoding is stable");
    return 0;
}
