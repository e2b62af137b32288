#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

// The preferences file's text: the INI dialect that QSettings reads and
// writes (sections, escaped keys, quoted and escaped values, comma lists),
// so that a file written here reads the same in QSettings and the other way
// round. Keys of the [General] section have no prefix; those of another
// section are "section/key".
class IniDocument
{
public:
    using Value = std::variant<QString, QStringList>;

    struct Entry
    {
        QString key;
        Value value;
    };

    // What a reading of a file gave: every line that could be understood,
    // and one line of text for each thing that could not.
    struct Parsed;

    // Reads `data` strictly: every line must be blank, a comment (";" or
    // "#"), a section "[name]" or "key=value"; a key may appear once; the
    // text must be UTF-8. What breaks a rule is listed in `problems`; the
    // rest is still read (for a key given twice, the last value counts).
    [[nodiscard]] static Parsed parse(const QByteArray &data);

    [[nodiscard]] const std::vector<Entry> &entries() const { return m_entries; }
    [[nodiscard]] const Value *find(const QString &key) const;
    void set(const QString &key, Value value);
    // False when there was no such key.
    bool remove(const QString &key);

    // The file's text: "[General]" first, then the other sections, keys in
    // the order they were read or first set.
    [[nodiscard]] QByteArray serialize() const;

private:
    std::vector<Entry> m_entries;
};

struct IniDocument::Parsed
{
    IniDocument document;
    QStringList problems;
};
