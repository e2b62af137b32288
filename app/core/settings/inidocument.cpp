/*
 * Turns INI text into an ordered list of keys and values, and back. parse() splits the bytes into
 * lines, carries the current section along as a key prefix, and sends keys through unescapeKey()
 * and values through unescapeValue() before set() stores them. serialize() goes the other way: it
 * groups the entries by the part of the key before the first "/" and writes them with escapeKey()
 * and escapeText(). Both work on one vector in which a key has at most one entry and a new key
 * goes to the end.
 */
#include "inidocument.h"

#include <QByteArrayView>
#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Line ends are not counted as blanks: parse() has already split the text at them.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

// The -1 doubles as the test for "not a hex digit", which callers check with ">= 0".
int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// "%XX" and "%UXXXX" stand for one character, "\" for "/".
QString unescapeKey(QStringView text)
{
    QString key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            key += u'/';
            continue;
        }
        if (c == u'%') {
            const qsizetype digits = i + 1 < text.size() && text[i + 1] == u'U' ? 4 : 2;
            const qsizetype start = digits == 4 ? i + 2 : i + 1;
            // An escape that is cut short or holds a non-hex digit is not an error: the "%" is
            // kept as it stands and the characters after it are read normally, so "%4" stays "%4".
            // A whole one such as "%U0041" has its digits at 2 to 5 and gives "A".
            if (start + digits <= text.size()) {
                int value = 0;
                bool ok = true;
                for (qsizetype j = start; j < start + digits && ok; ++j) {
                    const int digit = hexValue(text[j]);
                    ok = digit >= 0;
                    value = value * 16 + digit;
                }
                if (ok) {
                    key += QChar(char16_t(value));
                    // Stops on the last digit, because the loop's own ++i then moves past it.
                    i = start + digits - 1;
                    continue;
                }
            }
        }
        key += c;
    }
    return key;
}

void chopBlanks(QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    text.truncate(end);
}

// A value as QSettings reads it: parts in double quotes keep everything,
// backslash escapes, a ";" outside quotes starts a comment, a "," outside
// quotes makes a list. Nothing when a quote or an escape is left open.
std::optional<IniDocument::Value> unescapeValue(QStringView text)
{
    QString current;
    QStringList list;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    while (i < text.size()) {
        const QChar c = text[i++];
        if (c == u'\\') {
            // A backslash with nothing after it has no character to escape, so the whole value is
            // refused.
            if (i == text.size())
                return std::nullopt;
            const QChar e = text[i++];
            switch (e.unicode()) {
            case u'a':
                current += u'\a';
                break;
            case u'b':
                current += u'\b';
                break;
            case u'f':
                current += u'\f';
                break;
            case u'n':
                current += u'\n';
                break;
            case u'r':
                current += u'\r';
                break;
            case u't':
                current += u'\t';
                break;
            case u'v':
                current += u'\v';
                break;
            case u'"':
            case u'?':
            case u'\'':
            case u'\\':
                current += e;
                break;
            case u'x': {
                // Takes as many hex digits as follow, not a fixed two, and keeps the low 16 bits:
                // "\x12345" gives 0x2345. That greed is why escapeText() must also escape a hex
                // digit that comes right after such an escape.
                uint value = 0;
                while (i < text.size() && hexValue(text[i]) >= 0)
                    value = (value * 16 + uint(hexValue(text[i++]))) & 0xffff;
                current += QChar(char16_t(value));
                break;
            }
            default:
                if (e >= u'0' && e <= u'7') {
                    // Octal works the same way, with the first digit already in e: "\101" is 1,
                    // then 8, then 65, which is "A".
                    uint value = e.unicode() - u'0';
                    while (i < text.size() && text[i] >= u'0' && text[i] <= u'7')
                        value = (value * 8 + (text[i++].unicode() - u'0')) & 0xffff;
                    current += QChar(char16_t(value));
                }
                // Any other escaped character is dropped, as QSettings does.
                break;
            }
        } else if (c == u'"') {
            inQuotes = !inQuotes;
            // Remembered until the part ends, since a part that had quotes keeps its trailing
            // blanks: they may have been inside the quotes on purpose.
            quoted = true;
        } else if (!inQuotes && c == u';') {
            break;
        } else if (!inQuotes && c == u',') {
            // Each list part is finished here with its own blanks and quote state, so "a , b"
            // gives "a" and "b".
            if (!quoted)
                chopBlanks(current);
            list.append(current);
            current.clear();
            isList = true;
            quoted = false;
            while (i < text.size() && isBlank(text[i]))
                ++i;
        } else {
            current += c;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (!quoted)
        chopBlanks(current);
    if (isList) {
        // The part after the last comma is added even when it is empty: "a," is a list of "a" and
        // an empty text.
        list.append(current);
        return list;
    }
    // A text that starts with "@" is written with a second one; QSettings
    // wraps a text with a NUL in it, and bytes, in a type's name.
    if (current.startsWith(u"@@"))
        current.remove(0, 1);
    else if (current.endsWith(u')')) {
        // Keeps what is between the wrapper and the closing bracket: "@String(ab)" has 11
        // characters and the wrapper 8, so mid(8, 2) leaves "ab". A text that really begins this
        // way starts with "@@" in the file and was dealt with by the branch before.
        for (const QStringView wrapper : { u"@String(", u"@ByteArray(" }) {
            if (current.startsWith(wrapper))
                return current.mid(wrapper.size(), current.size() - wrapper.size() - 1);
        }
    }
    return current;
}

// The characters copied as they are leave out "%", "=", "[" and "]", so an escaped key cannot be
// mistaken for an escape, a separator or a section header. "é" (0xE9) becomes "%E9" and "€"
// (0x20AC) becomes "%U20AC". A character outside the 16-bit range is two units, each escaped by
// itself, and unescapeKey() puts them side by side again.
void escapeKey(QStringView key, QByteArray &out)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u == u'/') {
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

// As QSettings writes a text: control characters escaped, the rest as
// UTF-8, in double quotes when it holds ";", "," or "=" or starts or ends
// with a space.
void escapeText(const QString &value, QByteArray &out)
{
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    // out already holds the key and perhaps earlier list items, so the quotes must go around only
    // what is added from here on.
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == u';' || u == u',' || u == u'=')
            needsQuotes = true;
        // The reader takes every digit it can after "\0" or "\x", so a following hex digit would
        // be swallowed. NUL and then "12" is written "\0\x31\x32"; the flag stays set after each
        // escaped digit because that escape is just as open-ended.
        if (escapeNextIfDigit && hexValue(QChar(u)) >= 0) {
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
            if (u <= 0x1f) {
                out += "\\x" + QByteArray::number(uint(u), 16);
                escapeNextIfDigit = true;
            } else if (u < 0x80) {
                out += char(u);
            } else if (QChar::isHighSurrogate(u) && i + 1 < text.size()
                && text[i + 1].isLowSurrogate()) {
                // Both halves of a surrogate pair are converted together, as neither has a UTF-8
                // form alone.
                out += QStringView(text).mid(i, 2).toUtf8();
                ++i;
            } else {
                out += QStringView(text).mid(i, 1).toUtf8();
            }
        }
    }
    // The size check keeps an empty text from looking at bytes that are not its own. Spaces at
    // either end need the quotes because unescapeValue() drops them from an unquoted part.
    if (needsQuotes
        || (out.size() > start && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

IniDocument::Parsed IniDocument::parse(const QByteArray &data)
{
    Parsed parsed;
    QHash<QString, qsizetype> seen;
    QString section;
    int lineNumber = 0;
    bool notUtf8Reported = false;
    qsizetype pos = 0;
    while (pos < data.size()) {
        ++lineNumber;
        qsizetype end = pos;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        const QByteArrayView bytes(data.constData() + pos, end - pos);
        pos = end;
        // Takes "\r\n" as one line end while a lone "\r" or "\n" also counts, which keeps the
        // reported line numbers right for all three styles.
        if (pos < data.size() && data[pos] == '\r')
            ++pos;
        if (pos < data.size() && data[pos] == '\n')
            ++pos;

        if (!bytes.isValidUtf8()) {
            // Only the first such line is reported, so a binary file does not yield a problem for
            // each of its lines; the others are skipped silently.
            if (!notUtf8Reported)
                parsed.problems.append(u"line %1 is not UTF-8 text"_s.arg(lineNumber));
            notUtf8Reported = true;
            continue;
        }
        const QString line = QString::fromUtf8(bytes);
        QStringView text(line);
        while (!text.isEmpty() && isBlank(text.front()))
            text = text.mid(1);
        if (text.isEmpty() || text.front() == u';' || text.front() == u'#')
            continue;

        if (text.front() == u'[') {
            const qsizetype close = text.indexOf(u']');
            if (close < 0) {
                parsed.problems.append(u"line %1 opens a section without \"]\""_s.arg(lineNumber));
                // Keys after a broken header are read as [General] keys rather than joining the
                // section before it.
                section.clear();
                continue;
            }
            const QStringView name = text.mid(1, close - 1).trimmed();
            // Both spellings are compared before unescaping. "[General]" gives no prefix, while
            // "[%General]" is how a section that is itself called General is told apart from it,
            // and gives "General/".
            if (name.compare(u"general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare(u"%general", Qt::CaseInsensitive) == 0)
                section = name.mid(1).toString() + u'/';
            else
                section = unescapeKey(name) + u'/';
            continue;
        }

        // The first "=" separates, so "a=b=c" is key "a" with value "b=c". A key that contains "="
        // has it written as "%3D".
        const qsizetype equals = text.indexOf(u'=');
        if (equals < 0) {
            parsed.problems.append(u"line %1 is neither a section nor key=value"_s.arg(lineNumber));
            continue;
        }
        const QStringView rawKey = text.left(equals).trimmed();
        if (rawKey.isEmpty()) {
            parsed.problems.append(u"line %1 has no key"_s.arg(lineNumber));
            continue;
        }
        const QString key = section + unescapeKey(rawKey);
        std::optional<Value> value = unescapeValue(text.mid(equals + 1));
        if (!value) {
            parsed.problems.append(u"line %1 leaves a quote or an escape open"_s.arg(lineNumber));
            continue;
        }
        // Checked against seen and not against the document, because a key stored as "@Invalid()"
        // is absent from the document but has still been given.
        if (seen.contains(key))
            parsed.problems.append(u"line %1 gives \"%2\" again"_s.arg(lineNumber).arg(key));
        seen.insert(key, 0);
        // QSettings' way of storing "no value".
        if (const auto *text = std::get_if<QString>(&*value); text && *text == u"@Invalid()") {
            parsed.document.remove(key);
            continue;
        }
        parsed.document.set(key, std::move(*value));
    }
    return parsed;
}

// A linear search. The pointer leads into the vector, so it must not be kept across a set() or
// remove().
const IniDocument::Value *IniDocument::find(const QString &key) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
        [&key](const Entry &entry) { return entry.key == key; });
    return it == m_entries.end() ? nullptr : &it->value;
}

// An existing key keeps its place in the vector, which keeps the file's order steady when a value
// changes.
void IniDocument::set(const QString &key, Value value)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
        [&key](const Entry &entry) { return entry.key == key; });
    if (it != m_entries.end())
        it->value = std::move(value);
    else
        m_entries.push_back({ key, std::move(value) });
}

bool IniDocument::remove(const QString &key)
{
    return std::erase_if(m_entries, [&key](const Entry &entry) { return entry.key == key; }) > 0;
}

QByteArray IniDocument::serialize() const
{
    // The sections in the order they first appear, [General] first.
    QStringList sections;
    for (const Entry &entry : m_entries) {
        const qsizetype slash = entry.key.indexOf(u'/');
        const QString section = slash < 0 ? QString() : entry.key.left(slash);
        if (!sections.contains(section))
            sections.append(section);
    }
    // Stable, so only [General] moves: sections "b", "", "a" become "", "b", "a".
    std::stable_partition(
        sections.begin(), sections.end(), [](const QString &section) { return section.isEmpty(); });

    QByteArray out;
    for (const QString &section : sections) {
        if (!out.isEmpty())
            out += '\n';
        if (section.isEmpty()) {
            out += "[General]";
        } else if (section.compare(u"general", Qt::CaseInsensitive) == 0) {
            // Plain "[General]" would be read back as the section without a prefix.
            out += "[%General]";
        } else {
            out += '[';
            escapeKey(section, out);
            out += ']';
        }
        out += '\n';
        // Goes through all entries once per section, which gathers keys of one section under a
        // single header even when they lie apart in the vector.
        for (const Entry &entry : m_entries) {
            const qsizetype slash = entry.key.indexOf(u'/');
            if ((slash < 0 ? QString() : entry.key.left(slash)) != section)
                continue;
            // Only the first "/" separates the section; later ones belong to the key. "a/b/c" is
            // written under "[a]" as "b\c", and parse() joins it to "a/b/c" again.
            escapeKey(
                slash < 0 ? QStringView(entry.key) : QStringView(entry.key).mid(slash + 1), out);
            out += '=';
            if (const auto *text = std::get_if<QString>(&entry.value)) {
                escapeText(*text, out);
            } else {
                const auto &list = std::get<QStringList>(entry.value);
                for (qsizetype i = 0; i < list.size(); ++i) {
                    if (i > 0)
                        out += ", ";
                    escapeText(list[i], out);
                }
            }
            out += '\n';
        }
    }
    return out;
}
