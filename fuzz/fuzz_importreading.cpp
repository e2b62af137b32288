// Import reading: what is accepted as pasted text is accepted as a file with
// the same content, and both give the same list.

#include "fuzzcheck.h"
#include "listexchange.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One file, rewritten for every input.
const QString &scratchFile()
{
    static const QString path
        = QDir::tempPath() + u"/rudozu-fuzz-import-"_s + QString::number(::getpid()) + u".txt"_s;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzzcheck::bytes(data, size);
    {
        QFile file(scratchFile());
        fuzzcheck::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file");
        fuzzcheck::require(file.write(bytes) == bytes.size(), "scratch file written");
    }
    const Result<nlohmann::ordered_json> asFile = ListExchange::readImportFile(scratchFile());
    if (asFile)
        fuzzcheck::require(asFile->is_object(), "a file gives an object");

    // Pasted text is UTF-16; only valid UTF-8 is the same text in both.
    if (!bytes.isValidUtf8())
        return 0;
    const Result<nlohmann::ordered_json> asText
        = ListExchange::readImportText(QString::fromUtf8(bytes));
    if (asText) {
        fuzzcheck::require(asFile.hasValue(), "accepted as text, accepted as a file");
        fuzzcheck::require(*asFile == *asText, "text and file give the same list");
    }
    return 0;
}
