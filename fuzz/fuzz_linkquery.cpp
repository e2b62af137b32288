// Link and query decoding: a `data` value that decodes, encoded again as the
// program's own links encode it, decodes to the same text; a whole link goes
// through the link service and the paste reader without harm.

#include "fuzzcheck.h"
#include "incominglinks.h"
#include "listexchange.h"
#include "pastedlist.h"

#include <QUrl>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const int quiet = (fuzzcheck::silenceLog(), 0);
    (void)quiet;
    const QString input = fuzzcheck::text(data, size);

    const Result<std::optional<QString>> value = IncomingLinks::queryParameter(input, u"data");
    if (value && *value) {
        const QString query = u"x=1&data="_s + ListExchange::encodeUriComponent(**value);
        const Result<std::optional<QString>> again = IncomingLinks::queryParameter(query, u"data");
        fuzzcheck::require(again.hasValue() && *again == *value, "an encoded value decodes back");
    }

    int received = 0;
    IncomingLinks service([&received](nlohmann::ordered_json) { ++received; });
    service.handleAppLink(QUrl(u"https://rudozu.example/rudozu?"_s + input, QUrl::StrictMode));
    service.handleAppLink(QUrl(input, QUrl::StrictMode));

    const Result<nlohmann::ordered_json> pasted = PastedList::read(input);
    if (pasted)
        fuzzcheck::require(pasted->is_object(), "a pasted list is an object");
    return 0;
}
