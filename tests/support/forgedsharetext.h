#pragma once

#include <QByteArray>
#include <QString>

#include <zlib.h>

// Share texts around any bytes at all, also those that the program's own
// encoder never makes (arrays, broken UTF-8, huge content).
inline QString forgedShareText(const QByteArray &content)
{
    z_stream stream {};
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(content.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.constData()));
    stream.avail_in = uInt(content.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return QString::fromLatin1(out.toBase64());
}

// A share text whose gzip member inflates to `mebibytes` MiB of spaces, built
// without deflating all of it: one flushed deflate block of 1 MiB, repeated.
inline QString gzipBombShareText(int mebibytes)
{
    const QByteArray mebibyte(1024 * 1024, ' ');
    z_stream stream {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray block(qsizetype(deflateBound(&stream, uLong(mebibyte.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(mebibyte.constData()));
    stream.avail_in = uInt(mebibyte.size());
    stream.next_out = reinterpret_cast<Bytef *>(block.data());
    stream.avail_out = uInt(block.size());
    // A full flush ends the block on a byte boundary with nothing carried over.
    deflate(&stream, Z_FULL_FLUSH);
    block.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);

    const uLong blockCrc
        = crc32(0, reinterpret_cast<const Bytef *>(mebibyte.constData()), uInt(mebibyte.size()));
    uLong crc = 0;
    QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10);
    gzip.reserve(gzip.size() + block.size() * mebibytes + 16);
    for (int i = 0; i < mebibytes; ++i) {
        gzip += block;
        crc = crc32_combine(crc, blockCrc, z_off_t(mebibyte.size()));
    }
    gzip += QByteArray("\x03\x00", 2); // an empty final block
    const quint64 size = quint64(mebibytes) * quint64(mebibyte.size());
    for (int shift = 0; shift < 32; shift += 8)
        gzip += char((crc >> shift) & 0xff);
    for (int shift = 0; shift < 32; shift += 8)
        gzip += char((size >> shift) & 0xff);
    return QString::fromLatin1(gzip.toBase64());
}
