#pragma once

// What the fuzz targets share: an oracle that stops the run with a message
// the fuzzer keeps beside the input that broke it, and a quiet log.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

// Aborts, so that libFuzzer saves the input, when an oracle does not hold.
inline void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "oracle failed: %s\n", what);
    std::abort();
}

// The input as the text a user would paste: only valid UTF-8 passes through
// unchanged; the rest is left to the decoders as replacement characters.
inline QString text(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The decoders log every refusal; millions of lines would slow the run.
inline void silenceLog()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) { });
}

} // namespace fuzzcheck
