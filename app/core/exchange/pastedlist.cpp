#include "pastedlist.h"

#include "compressionutils.h"
#include "deeplinkservice.h"
#include "listexchange.h"
#include "translations.h"

#include <QUrl>

#include <optional>

namespace PastedList {

nlohmann::ordered_json read(const QString &text, const Translations &texts)
{
    const QString trimmed = text.trimmed();
    const ImportError cannotRead(texts.import_.error.cannotReadText);
    if (trimmed.isEmpty())
        throw cannotRead;
    const QUrl link(trimmed, QUrl::StrictMode);
    try {
        if (link.isValid() && !link.scheme().isEmpty() && !link.host().isEmpty()) {
            const std::optional<QString> data
                = DeepLinkService::queryParameter(link.query(QUrl::FullyEncoded), u"data");
            if (!data)
                throw cannotRead;
            return CompressionUtils::decompressToJson(*data);
        }
        return CompressionUtils::decompressToJson(trimmed);
    } catch (const std::exception &) {
        throw cannotRead;
    }
}

} // namespace PastedList
