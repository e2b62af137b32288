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
