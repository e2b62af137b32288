#include "inidocument.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

int octValue(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// "%XX" and "%UXXXX" stand for one character (the digits as
// QString::toUShort reads them in base 16), "\" for "/".
QString unescapeKey(QByteArrayView bytes, QString prefix = {})
{
    const QString text = QString::fromUtf8(bytes);
    QString key = std::move(prefix);
    key.reserve(key.size() + text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == text.size() - 1) {
            key += c;
            ++i;
            continue;
        }
        const qsizetype digits = text[i + 1] == u'U' ? 4 : 2;
        const qsizetype first = digits == 4 ? i + 2 : i + 1;
        bool ok = false;
        const ushort value = first + digits <= text.size()
            ? QStringView(text).sliced(first, digits).toUShort(&ok, 16)
            : 0;
        if (!ok) {
            key += u'%';
            ++i;
            continue;
        }
        key += QChar(value);
        i = first + digits;
    }
    return key;
}

void chopBlanks(QString &text, qsizetype keep)
{
    qsizetype end = text.size();
    while (end > keep && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    text.truncate(end);
}

// A value as QSettings reads it (the text after "=", its line already
// checked for an open quote or escape): blanks at the start and, outside
// quotes, at the end go, unless an escape made them; quotes are dropped,
// backslash escapes undone, a "," outside quotes makes a list.
IniDocument::Value unescapeValue(QByteArrayView text)
{
    // One decoder for the whole value, as QSettings has: a byte-order mark
    // that starts its first run of plain text is dropped.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString current;
    QStringList list;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    // Characters that the removal of trailing blanks leaves alone: those
    // before the last escape, closing quote or comma.
    qsizetype keep = 0;
    bool chop = true;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        keep = current.size();
    };
    skipBlanks();
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            ++i;
            if (i == text.size()) {
                chop = false;
                break;
            }
            const char e = text[i++];
            char16_t plain = 0;
            switch (e) {
            case 'a':
                plain = u'\a';
                break;
            case 'b':
                plain = u'\b';
                break;
            case 'f':
                plain = u'\f';
                break;
            case 'n':
                plain = u'\n';
                break;
            case 'r':
                plain = u'\r';
                break;
            case 't':
                plain = u'\t';
                break;
            case 'v':
                plain = u'\v';
                break;
            case '"':
            case '?':
            case '\'':
            case '\\':
                plain = char16_t(e);
                break;
            default:
                break;
            }
            if (plain != 0) {
                current += QChar(plain);
            } else if (e == 'x') {
                if (i == text.size()) {
                    chop = false;
                    break;
                }
                if (hexValue(char16_t(uchar(text[i]))) >= 0) {
                    char16_t value = 0;
                    while (i < text.size() && hexValue(char16_t(uchar(text[i]))) >= 0)
                        value = char16_t(value * 16 + hexValue(char16_t(uchar(text[i++]))));
                    current += QChar(value);
                }
            } else if (const int first = octValue(e); first >= 0) {
                char16_t value = char16_t(first);
                while (i < text.size() && octValue(text[i]) >= 0)
                    value = char16_t(value * 8 + octValue(text[i++]));
                current += QChar(value);
            }
            // Any other escaped character is dropped, as QSettings does.
            keep = current.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopBlanks(current, keep);
            list.append(current);
            current.clear();
            isList = true;
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            // Plain text up to the next character that means something here
            // (inside quotes a "," is plain).
            qsizetype end = i + 1;
            while (end < text.size() && text[end] != '\\' && text[end] != '"'
                && (inQuotes || text[end] != ','))
                ++end;
            // Appended as a text: "+=" of the decoder's result would make
            // room for exactly that much each time, which is quadratic.
            current.append(QString(utf8(text.sliced(i, end - i))));
            i = end;
        }
    }
    if (chop && !quoted)
        chopBlanks(current, keep);
    if (isList) {
        list.append(current);
        return list;
    }
    return current;
}

// As QSettings writes a key: letters, digits, "_", "-" and "." as they are,
// "/" as "\", everything else as "%XX" or "%UXXXX". A "/" at the end is
// "%2F": a "\" there would escape the "=" after it.
void escapeKey(QStringView key, QByteArray &out)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t u = key[i].unicode();
        if (u == u'/' && i + 1 < key.size()) {
            out += '\\';
        } else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-' || u == u'.') {
            out += char(u);
        } else if (u <= 0xff) {
            out += '%';
            out += hex[u / 16];
            out += hex[u % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(u >> shift) & 0xf];
        }
    }
}

// As QSettings writes a text (Value above: its "@" encodings are already
// in it): control characters escaped, the rest as UTF-8 (in the wrappers of
// bytes and streamed values, characters from 0x7f on escaped too), in
// double quotes when it holds ";", "," or "=" or starts or ends with a
// space. Besides, a text that ends with an escaped blank is quoted too, so
// that a reader which drops blanks at the end after undoing the escapes
// keeps it; a UTF-16 surrogate without its pair, and a byte-order mark
// (which a decoder drops at the start of a run of text), are escaped, so that
// they read back as they were.
void escapeText(const QString &text, QByteArray &out)
{
    const bool escapeHigh = text.startsWith(u"@ByteArray("_s) || text.startsWith(u"@Variant("_s)
        || text.startsWith(u"@DateTime("_s);
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    const auto escapeHex = [&](char16_t u) {
        out += "\\x" + QByteArray::number(uint(u), 16);
        escapeNextIfDigit = true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == u';' || u == u',' || u == u'=')
            needsQuotes = true;
        if (escapeNextIfDigit && hexValue(u) >= 0) {
            out += "\\x" + QByteArray::number(uint(u), 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (u) {
        case u'\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        default:
            if (u <= 0x1f || (u >= 0x7f && escapeHigh)) {
                escapeHex(u);
            } else if (u < 0x80) {
                out += char(u);
            } else if (QChar::isHighSurrogate(u) && i + 1 < text.size()
                && text[i + 1].isLowSurrogate()) {
                out += QStringView(text).sliced(i, 2).toUtf8();
                ++i;
            } else if (QChar::isSurrogate(u) || u == 0xfeff) {
                escapeHex(u);
            } else {
                out += QStringView(text).sliced(i, 1).toUtf8();
            }
        }
    }
    const bool endsWithEscapedBlank
        = !text.isEmpty() && (text.back() == u'\t' || text.back() == u'\v' || text.back() == u'\f');
    if (needsQuotes || endsWithEscapedBlank
        || (out.size() > start && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// QSettings' way of storing a text: "@String(...)" around one with a NUL,
// a second "@" before one that starts with "@".
QString encodeText(const QString &text)
{
    if (text.contains(QChar::Null))
        return u"@String("_s + text + u')';
    if (text.startsWith(u'@'))
        return u'@' + text;
    return text;
}

// The items QSettings finds in "@Rect(1 2 3 4)" and its kind.
qsizetype argumentCount(QStringView text)
{
    const QStringView arguments = text.sliced(text.indexOf(u'(') + 1);
    return arguments.count(u' ') + arguments.count(u')');
}

// Where the physical line from `pos` ends, and where the next one starts.
std::pair<qsizetype, qsizetype> physicalLine(const QByteArray &data, qsizetype pos)
{
    qsizetype end = pos;
    while (end < data.size() && data[end] != '\n' && data[end] != '\r')
        ++end;
    qsizetype next = end;
    if (next < data.size() && data[next] == '\r')
        ++next;
    if (next < data.size() && data[next] == '\n')
        ++next;
    return { end, next };
}

} // namespace

IniDocument::Parsed IniDocument::parse(const QByteArray &data)
{
    Parsed parsed;
    IniDocument &document = parsed.document;
    document.m_source = data;
    const QByteArray &source = document.m_source;
    qsizetype section = document.sectionFor(QString());
    // Room for a key on every line (of 8 bytes or more, up to a million;
    // beyond that it grows): keys are not moved, nor the index rebuilt,
    // while a file is read. What a file of blank lines or comments left
    // unused is given back below.
    const qsizetype room
        = std::min({ source.count('\n') + 1, source.size() / 8 + 1, qsizetype(1) << 20 });
    document.m_entries.reserve(std::size_t(room));
    document.m_index.reserve(room);
    int lineNumber = 0;
    bool notUtf8Reported = false;
    // QSettings skips a byte-order mark at the start of the file when it
    // looks for sections, but not in the line it starts: blanks after it
    // belong to the first key there.
    const bool byteOrderMark = source.startsWith("\xef\xbb\xbf");
    qsizetype pos = byteOrderMark ? 3 : 0;
    while (pos < source.size()) {
        ++lineNumber;
        const auto [lineEnd, next] = physicalLine(source, pos);
        qsizetype start = pos;
        pos = next;
        const QByteArrayView physical(source.constData() + start, lineEnd - start);
        if (!physical.isValidUtf8()) {
            if (!notUtf8Reported)
                parsed.problems.append(u"line %1 is not UTF-8 text"_s.arg(lineNumber));
            notUtf8Reported = true;
            continue;
        }
        // What QSettings skips at the start of a line (a "\v" or "\f" is
        // part of the key).
        while (start < lineEnd && (source[start] == ' ' || source[start] == '\t'))
            ++start;
        if (start == lineEnd || source[start] == ';')
            continue;
        const QByteArrayView line(source.constData() + start, lineEnd - start);

        // The line as QSettings reads it: the first "=" outside quotes
        // separates key and value, a backslash escapes what follows it, a
        // ";" outside quotes starts a comment. A quote or an escape that
        // runs past the end would join the next line to this one.
        bool inQuotes = false;
        bool open = false;
        qsizetype equals = -1;
        qsizetype end = line.size();
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '=') {
                if (!inQuotes && equals < 0)
                    equals = i;
            } else if (c == '\\') {
                if (++i == line.size())
                    open = true;
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == ';' && !inQuotes) {
                end = i;
                break;
            }
        }
        if (open || inQuotes) {
            parsed.problems.append(u"line %1 leaves a quote or an escape open"_s.arg(lineNumber));
            continue;
        }
        const QByteArrayView text = line.first(end);
        // For QSettings "#" is no comment, but where it reads no key either
        // it is as good as one.
        if (text.front() == '#' && equals < 0)
            continue;

        if (text.front() == '[') {
            const qsizetype close = text.indexOf(']');
            if (close < 0) {
                parsed.problems.append(u"line %1 opens a section without \"]\""_s.arg(lineNumber));
                section = document.sectionFor(QString());
                continue;
            }
            const QByteArrayView name = text.sliced(1, close - 1).trimmed();
            QString prefix;
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                prefix.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                prefix = QString::fromLatin1(name.sliced(1)) + u'/';
            else
                prefix = unescapeKey(name) + u'/';
            section = document.sectionFor(prefix);
            Section &target = document.m_sections[section];
            // The whole line: what follows "]" may close a quote in the name.
            if (target.header.isEmpty())
                target.header = text.toByteArray();
            continue;
        }

        if (equals < 0) {
            parsed.problems.append(u"line %1 is neither a section nor key=value"_s.arg(lineNumber));
            continue;
        }
        // QSettings reads the file's byte-order mark as a part of this line
        // and drops it from the key it finds there: so blanks after it stay
        // in the key, and a second mark does too, which a line of its own
        // would lose. Such a key cannot be written back.
        if (lineNumber == 1 && byteOrderMark
            && (start > 3 || source[start] == '\v' || source[start] == '\f'
                || line.startsWith("\xef\xbb\xbf"))) {
            parsed.problems.append(
                u"line 1 has blanks or a second mark after its byte-order mark"_s);
            continue;
        }
        const QByteArrayView untrimmedKey = text.first(equals);
        const QByteArrayView rawKey = untrimmedKey.trimmed();
        if (rawKey.isEmpty()) {
            parsed.problems.append(u"line %1 has no key"_s.arg(lineNumber));
            continue;
        }
        Entry entry;
        entry.key = unescapeKey(rawKey, document.m_sections[section].prefix);
        entry.section = section;
        entry.keyStart = rawKey.constData() - source.constData();
        entry.keyLength = rawKey.size();
        entry.lineStart = start;
        entry.lineLength = text.size();
        entry.valueStart = start + equals + 1;
        if (const auto found = document.m_index.constFind(entry.key);
            found != document.m_index.constEnd()) {
            parsed.problems.append(u"line %1 gives \"%2\" again"_s.arg(lineNumber).arg(entry.key));
            // The first place, the last line (and its section: its key's
            // text belongs under that header).
            document.m_entries[*found] = std::move(entry);
            continue;
        }
        document.m_index.insert(entry.key, qsizetype(document.m_entries.size()));
        document.m_entries.push_back(std::move(entry));
    }
    if (qsizetype(document.m_entries.size()) * 2 < room) {
        document.m_entries.shrink_to_fit();
        document.m_index.squeeze();
    }
    return parsed;
}

qsizetype IniDocument::sectionFor(const QString &prefix)
{
    const auto found = m_sectionIndex.constFind(prefix);
    if (found != m_sectionIndex.constEnd())
        return *found;
    m_sections.push_back({ prefix, {} });
    const qsizetype index = qsizetype(m_sections.size()) - 1;
    m_sectionIndex.insert(prefix, index);
    return index;
}

std::optional<IniDocument::Value> IniDocument::value(const QString &key) const
{
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd())
        return std::nullopt;
    const Entry &entry = m_entries[*found];
    if (entry.lineLength < 0)
        return entry.setValue;
    return unescapeValue(QByteArrayView(m_source).sliced(
        entry.valueStart, entry.lineStart + entry.lineLength - entry.valueStart));
}

std::optional<QString> IniDocument::text(const QString &key) const
{
    const std::optional<Value> found = value(key);
    return found ? textOf(*found) : std::nullopt;
}

std::optional<QString> IniDocument::textOf(const Value &value)
{
    const auto *text = std::get_if<QString>(&value);
    if (!text)
        return std::nullopt;
    if (!text->startsWith(u'@'))
        return *text;
    if (text->endsWith(u')')) {
        if (text->startsWith(u"@ByteArray("_s))
            return QString::fromUtf8(QStringView(*text).sliced(11).chopped(1).toLatin1());
        if (text->startsWith(u"@String("_s))
            return text->sliced(8).chopped(1);
        if (text->startsWith(u"@Variant("_s) || text->startsWith(u"@DateTime("_s)
            || *text == u"@Invalid()"_s)
            return std::nullopt;
        if (text->startsWith(u"@Rect("_s) && argumentCount(*text) == 4)
            return std::nullopt;
        if ((text->startsWith(u"@Size("_s) || text->startsWith(u"@Point("_s))
            && argumentCount(*text) == 2)
            return std::nullopt;
    }
    if (text->startsWith(u"@@"_s))
        return text->sliced(1);
    // A name QSettings does not know: the text itself.
    return *text;
}

bool IniDocument::setText(const QString &key, const QString &text)
{
    if (key.isEmpty())
        return false;
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd()) {
        Entry &entry = m_entries[*found];
        entry.setValue = encodeText(text);
        entry.lineLength = -1;
        return true;
    }
    // As QSettings writes it: in the section before the first "/", where
    // that leaves a name on both sides; else in [General], whole.
    const qsizetype slash = key.indexOf(u'/');
    const bool inSection = slash > 0 && slash < key.size() - 1;
    Entry entry;
    entry.key = key;
    entry.section = sectionFor(inSection ? key.left(slash + 1) : QString());
    entry.setValue = encodeText(text);
    m_index.insert(key, qsizetype(m_entries.size()));
    m_entries.push_back(std::move(entry));
    return true;
}

bool IniDocument::remove(const QString &key)
{
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd())
        return false;
    m_entries[*found].removed = true;
    m_index.erase(found);
    if (++m_removed * 2 > qsizetype(m_entries.size()))
        compact();
    return true;
}

void IniDocument::compact()
{
    std::erase_if(m_entries, [](const Entry &entry) { return entry.removed; });
    m_index.clear();
    m_index.reserve(qsizetype(m_entries.size()));
    for (qsizetype i = 0; i < qsizetype(m_entries.size()); ++i)
        m_index.insert(m_entries[i].key, i);
    m_removed = 0;
}

QStringList IniDocument::keys() const
{
    QStringList keys;
    keys.reserve(m_index.size());
    for (const Entry &entry : m_entries) {
        if (!entry.removed)
            keys.append(entry.key);
    }
    return keys;
}

QByteArray IniDocument::serialize() const
{
    // The entries of each section in their order, in one pass; [General]
    // (section 0, made first) first, the others in the order they appeared.
    std::vector<std::vector<qsizetype>> bySection(m_sections.size());
    qsizetype size = 0;
    for (qsizetype i = 0; i < qsizetype(m_entries.size()); ++i) {
        const Entry &entry = m_entries[i];
        if (entry.removed)
            continue;
        bySection[entry.section].push_back(i);
        size += entry.lineLength >= 0 ? entry.lineLength : entry.key.size() + entry.setValue.size();
    }
    const QByteArrayView source(m_source);
    QByteArray out;
    out.reserve(size + qsizetype(m_entries.size()) + qsizetype(m_sections.size()) * 16);
    for (qsizetype s = 0; s < qsizetype(m_sections.size()); ++s) {
        if (bySection[s].empty())
            continue;
        const Section &section = m_sections[s];
        if (!out.isEmpty())
            out += '\n';
        if (!section.header.isEmpty()) {
            out += section.header;
        } else if (section.prefix.isEmpty()) {
            out += "[General]";
        } else {
            const QStringView name = QStringView(section.prefix).chopped(1);
            // QSettings would write "[%General]", which reads back as "General".
            if (name.compare(u"general", Qt::CaseInsensitive) == 0) {
                out += "[%" + name.toLatin1() + ']';
            } else {
                out += '[';
                escapeKey(name, out);
                out += ']';
            }
        }
        out += '\n';
        for (const qsizetype i : bySection[s]) {
            const Entry &entry = m_entries[i];
            if (entry.lineLength >= 0) {
                out += source.sliced(entry.lineStart, entry.lineLength);
                out += '\n';
                continue;
            }
            if (entry.keyLength >= 0)
                out += source.sliced(entry.keyStart, entry.keyLength);
            else
                escapeKey(QStringView(entry.key).sliced(section.prefix.size()), out);
            out += '=';
            escapeText(entry.setValue, out);
            out += '\n';
        }
    }
    return out;
}
