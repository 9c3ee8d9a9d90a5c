// A settings file of the sections-and-keys kind (VELTRA.INI, Equorix.INI, Pedora.INI,
// COUPLAGE.INI, courrier.ini):
//
//   ; comment            (also "# comment")
//   [Section]
//   Key=value
//
// Reading rules:
// - Section and key names are compared without regard to case; spaces around names and
//   values are dropped; a value enclosed in double quotes loses the quotes.
// - Values are kept as text. intValue reads a decimal integer at the start of the value
//   (an optional sign, then digits; "30 ; noise" reads 30); a value that does not start
//   with a number, or does not fit in 32 bits, gives the default. boolValue is true for any
//   non-zero integer. realValue reads a whole value as a number with "." or "," as the
//   decimal separator.
// - When a key appears twice, the first one wins, whether the two are in one section or in
//   two sections of the same name. Lines before the first section header belong to a
//   section with an empty name; lines that are neither comments, headers nor "key=value"
//   are ignored.
// - Lines are decoded as UTF-8; a line that is not valid UTF-8 is read as Latin-1 (files
//   written by older Windows installations).
//
// Writing keeps every line that is not changed byte for byte (comments, unknown keys,
// order, line endings). A changed key is rewritten in place; a new key goes after the last
// key of its section; a new section is appended at the end. save() writes a temporary file
// and renames it over the old one, so an interrupted save never leaves a half-written file.
//
// A file that exists but cannot be read (no permission, larger than kMaxFileBytes) is never
// overwritten: save() refuses.
//
// Not thread-safe: one object is used by one thread at a time.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace vt::platform {

class IniFile
{
public:
    // Files above this size are not read (settings files are a few kilobytes).
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    // An empty file without a path: lookups give the defaults, save() fails.
    IniFile() = default;
    // Loads the file at path. The file name part is matched without regard to case in its
    // folder ("veltra.ini" is found when asked for "VELTRA.INI"); a missing file gives an
    // empty object that save() creates under the name asked for.
    explicit IniFile(const QString &path);
    // Same for the file name in folder.
    IniFile(const QString &folder, const QString &fileName);

    // The path the object reads and writes (the existing spelling when one was found).
    QString path() const { return m_path; }
    // True when the file existed and was read at the last load.
    bool exists() const { return m_exists; }
    // Reads the file again, dropping unsaved changes. False when it is missing or unreadable.
    bool reload();

    // Replaces the content by bytes as if they had been read from the file.
    void setContent(const QByteArray &bytes);
    // The file's content as save() would write it.
    QByteArray content() const;

    bool containsSection(const QString &section) const;
    bool contains(const QString &section, const QString &key) const;
    // Key names of a section as spelled in the file, in file order, without duplicates.
    QStringList keys(const QString &section) const;
    // Section names as spelled in the file, in file order, without duplicates.
    QStringList sections() const;

    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = QString()) const;
    int intValue(const QString &section, const QString &key, int defaultValue) const;
    bool boolValue(const QString &section, const QString &key, bool defaultValue) const;
    double realValue(const QString &section, const QString &key, double defaultValue) const;

    // Sets a key (in memory until save()). Line breaks in text are replaced by spaces so a
    // value can never add lines. A section or key name that is empty or contains a line
    // break, "[", "]" or "=" is refused: returns false and changes nothing.
    bool setValue(const QString &section, const QString &key, const QString &text);
    bool setIntValue(const QString &section, const QString &key, int value);
    bool setBoolValue(const QString &section, const QString &key, bool value);

    // Writes the content atomically to path(). False when there is no path, the file could
    // not be read at load, or writing failed (the old file is then unchanged).
    bool save();

    // Parses a decimal integer at the start of text as intValue does; false when none.
    static bool parseLeadingInt(const QString &text, int *out);
    // Parses a whole text as a real number ("." or "," as separator); false when it is none.
    static bool parseReal(const QString &text, double *out);

private:
    enum class LineKind { Other, Section, Key };
    struct Line
    {
        QByteArray raw;     // bytes of the line without its line break
        LineKind kind = LineKind::Other;
        QString name;       // section or key name as spelled
        QString value;      // key value (trimmed, quotes removed)
        int sectionIndex = -1; // index of the section header line owning this line, -1 none
    };

    void load();
    void parse(const QByteArray &bytes);
    static Line parseLine(const QByteArray &raw);
    void rebuildIndex();
    const Line *find(const QString &section, const QString &key) const;
    static QString fold(const QString &name) { return name.trimmed().toCaseFolded(); }
    static QString indexKey(const QString &section, const QString &key);

    QString m_path;
    bool m_exists = false;
    bool m_unreadable = false;
    bool m_crlf = false;          // the file ends its lines with CR LF
    bool m_finalNewline = true;   // the last line ends with a line break
    std::vector<Line> m_lines;
    QHash<QString, int> m_keyIndex;     // "section\nkey" folded → first key line
    QHash<QString, int> m_sectionIndex; // folded section → first header line
};

} // namespace vt::platform
