#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

// The preferences file's text: the INI dialect that QSettings reads and
// writes (sections, escaped keys, quoted and escaped values, comma lists),
// read as QSettings reads it, so that a file written here reads the same in
// QSettings and the other way round. Keys of the [General] section have no
// prefix; those of another section are "section/key".
//
// What the program does not set is written back as it was read: the line of
// each such key, its section's header. Only comments, blank lines and the
// order of sections change (the [General] section comes first, each section
// once). Reading, finding, setting and writing take time in proportion to
// the size of the file.
class IniDocument
{
public:
    // A value once its quotes and escapes are undone, as QSettings holds it
    // before it turns it into a typed value: a text ("@@" for a leading "@",
    // "@ByteArray(...)", "@Point(3 4)", "@Invalid()" and the like kept as
    // they are), or a comma list of such texts.
    using Value = std::variant<QString, QStringList>;

    // What a reading of a file gave: every line that could be understood,
    // and one line of text for each thing that could not.
    struct Parsed;

    // Reads `data` strictly: every line must be blank, a comment (";", or
    // "#" on a line where QSettings finds no key), a section "[name]" or
    // "key=value" with a key that is not empty, on one line (no quote or
    // escape open at its end); a key may appear once; the text must be
    // UTF-8. What breaks a rule is listed in
    // `problems`; the rest is still read (for a key given twice, the last
    // value counts).
    [[nodiscard]] static Parsed parse(const QByteArray &data);

    [[nodiscard]] bool contains(const QString &key) const { return m_index.contains(key); }
    [[nodiscard]] std::optional<Value> value(const QString &key) const;
    // The value as a text, as QSettings::value(key).toString() gives it for
    // a text or bytes; nothing for a list, a typed value or a missing key.
    [[nodiscard]] std::optional<QString> text(const QString &key) const;
    // Sets a text as QSettings::setValue(key, text) stores it. False, and
    // nothing set, for the empty key: no line could give it back.
    bool setText(const QString &key, const QString &text);
    // False when there was no such key.
    bool remove(const QString &key);
    // Every key, in the order of the file, then in the order first set.
    [[nodiscard]] QStringList keys() const;

    // The file's text.
    [[nodiscard]] QByteArray serialize() const;

    // The text QSettings makes of `value` (Value as above), if it makes one.
    [[nodiscard]] static std::optional<QString> textOf(const Value &value);

private:
    struct Section
    {
        // "" for [General], else the name and "/".
        QString prefix;
        // The header's line as read, or empty: written anew.
        QByteArray header;
    };
    struct Entry
    {
        QString key;
        qsizetype section = 0;
        // The key's text in m_source as read (length -1: none, the key is
        // written anew).
        qsizetype keyStart = 0;
        qsizetype keyLength = -1;
        // The whole line in m_source while the value is still as read
        // (length -1 once the program has set it).
        qsizetype lineStart = 0;
        qsizetype lineLength = -1;
        qsizetype valueStart = 0;
        // The value the program set.
        QString setValue;
        bool removed = false;
    };

    qsizetype sectionFor(const QString &prefix);
    void compact();

    QByteArray m_source;
    std::vector<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex;
    std::vector<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
    qsizetype m_removed = 0;
};

struct IniDocument::Parsed
{
    IniDocument document;
    QStringList problems;
};
