/*
 * Reads pasted text as a share link or a bare share text: a link first gives up its data
 * parameter, then both take the same path through ShareText::decode.
 */
#include "pastedlist.h"

#include "incominglinks.h"
#include "listexchange.h"
#include "sharetext.h"

#include <QUrl>

#include <optional>

namespace PastedList {

Result<nlohmann::ordered_json> read(const QString &text)
{
    const QString trimmed = text.trimmed();
    const Error cannotRead { ListExchange::tr("Cannot read text", "import.error.cannotReadText") };
    if (trimmed.isEmpty())
        return cannotRead;
    QString shareText = trimmed;
    const QUrl link(trimmed, QUrl::StrictMode);
    // Validity alone does not make a link, since a plain word like "abc" parses as a relative URL;
    // without both scheme and host the text is decoded as it stands.
    if (link.isValid() && !link.scheme().isEmpty() && !link.host().isEmpty()) {
        Result<std::optional<QString>> data
            = IncomingLinks::queryParameter(link.query(QUrl::FullyEncoded), u"data");
        if (!data || !*data)
            return cannotRead;
        shareText = **data;
    }
    try {
        Result<nlohmann::ordered_json, CodecError> decoded = ShareText::decode(shareText);
        if (decoded)
            return std::move(decoded).value();
    } catch (const std::exception &) {
        // Out of memory: not readable either.
    }
    return cannotRead;
}

} // namespace PastedList
