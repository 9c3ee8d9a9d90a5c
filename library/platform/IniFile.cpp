/*
 * Keeps a settings file as a list of lines, each holding its raw bytes beside the name and value
 * read from them. Loading splits and classifies the bytes, then builds two hash indexes from
 * folded names to line positions. Single-key lookups go through the key index, and the typed
 * getters convert the text found. setValue() edits or inserts lines, and content() joins the raw
 * bytes again for save(). Code that changes m_lines must call rebuildIndex() before the next
 * lookup, since positions shift and parseLine() leaves sectionIndex unset.
 */
#include "IniFile.h"

#include "AppFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace vt::platform {

namespace {

// Decides the encoding for one line at a time, so a file may mix UTF-8 and Latin-1 lines. Latin-1
// gives every byte a character, so the fallback cannot fail.
QString decodeLine(const QByteArray &bytes)
{
    bool ascii = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() only describes the work: the bytes are decoded, and errors seen, when its
    // result becomes a QString.
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

bool isBlank(const QByteArray &raw)
{
    return raw.trimmed().isEmpty();
}

// Refuses names that would not read back as the same name. "=" is refused in keys only, because a
// key ends at the first "=" while a header is recognised by its "[". An empty section name is
// refused too, so keys before the first header can be read but not set.
bool validName(const QString &name, bool isKey)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        if (c == u'\n' || c == u'\r' || c == u'[' || c == u']' || (isKey && c == u'='))
            return false;
    }
    // A key starting like a comment would be read back as a comment.
    return !(isKey && (t.startsWith(u';') || t.startsWith(u'#')));
}

// The text as it must stand after "=" so that reading it back gives text again.
QByteArray encodeValue(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    // The reader strips one pair of quotes, so a value that has its own pair needs a second: "x"
    // is written as ""x"" and reads back as "x". A lone quote character needs none, as the reader
    // strips only when there are at least two characters.
    const bool quoted = text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"');
    if (text != text.trimmed() || quoted)
        text = u'"' + text + u'"';
    return text.toUtf8();
}

} // namespace

IniFile::IniFile(const QString &path)
{
    const QFileInfo info(path);
    // With no match this is the path as asked for, which save() then creates.
    m_path = findFileNoCase(info.path(), info.fileName());
    load();
}

IniFile::IniFile(const QString &folder, const QString &fileName)
    : m_path(findFileNoCase(folder, fileName))
{
    load();
}

bool IniFile::reload()
{
    load();
    return m_exists && !m_unreadable;
}

void IniFile::load()
{
    m_exists = false;
    m_unreadable = false;
    // Clears the lines and indexes first, so that every early return below leaves an empty object
    // rather than the content of an earlier load.
    parse(QByteArray());
    if (m_path.isEmpty())
        return;
    const QFileInfo info(m_path);
    if (!info.exists())
        return;
    m_exists = true;
    QFile file(m_path);
    if (!info.isFile() || info.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        return;
    }
    // A file that grows while it is read is cut at the limit rather than read without end.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        m_unreadable = true;
        return;
    }
    parse(bytes);
}

// Leaves the path and the unreadable mark alone: after a failed read, save() still refuses even
// with new content.
void IniFile::setContent(const QByteArray &bytes)
{
    parse(bytes);
}

void IniFile::parse(const QByteArray &bytes)
{
    m_lines.clear();
    m_crlf = false;
    m_finalNewline = true;
    if (!bytes.isEmpty()) {
        const int firstBreak = bytes.indexOf('\n');
        // The first line break decides the ending used for added lines. In "a=1\r\nb=2" it is at
        // index 4 with '\r' at index 3, so m_crlf is true; m_finalNewline is false because the
        // last byte is '2'. A break at index 0 has no byte before it to look at.
        m_crlf = firstBreak > 0 && bytes.at(firstBreak - 1) == '\r';
        m_finalNewline = bytes.endsWith('\n');
        qsizetype start = 0;
        // A final '\n' leaves start equal to the size, so it adds no empty last line;
        // m_finalNewline remembers it for content().
        while (start < bytes.size()) {
            qsizetype end = bytes.indexOf('\n', start);
            if (end < 0)
                end = bytes.size();
            m_lines.push_back(parseLine(bytes.mid(start, end - start)));
            start = end + 1;
        }
    }
    rebuildIndex();
}

IniFile::Line IniFile::parseLine(const QByteArray &raw)
{
    Line line;
    // raw keeps its '\r', which lets content() restore mixed line endings exactly.
    line.raw = raw;
    QByteArray bytes = raw;
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    const QString text = decodeLine(bytes).trimmed();
    if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'#'))
        return line;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        line.kind = LineKind::Section;
        // Text after "]" is ignored, and a header without "]" takes the rest of the line as its
        // name.
        line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
        return line;
    }
    // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c". A line starting with
    // "=" has no key and stays Other.
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        return line;
    line.name = text.left(eq).trimmed();
    if (line.name.isEmpty())
        return line;
    line.kind = LineKind::Key;
    QString value = text.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    line.value = value;
    return line;
}

QString IniFile::indexKey(const QString &section, const QString &key)
{
    // Lines are split at '\n', so no parsed name contains one and two different pairs cannot give
    // the same string: "ab" with "c" differs from "a" with "bc".
    return fold(section) + u'\n' + fold(key);
}

// Records positions rather than pointers, because inserting into m_lines can move its elements.
void IniFile::rebuildIndex()
{
    m_keyIndex.clear();
    m_sectionIndex.clear();
    int current = -1;
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        Line &line = m_lines[static_cast<size_t>(i)];
        if (line.kind == LineKind::Section) {
            current = i;
            line.sectionIndex = i;
            const QString folded = fold(line.name);
            if (!m_sectionIndex.contains(folded))
                m_sectionIndex.insert(folded, i);
            continue;
        }
        line.sectionIndex = current;
        if (line.kind != LineKind::Key)
            continue;
        const QString section =
            current < 0 ? QString() : m_lines[static_cast<size_t>(current)].name;
        const QString key = indexKey(section, line.name);
        // Keeping the first entry is what makes the first duplicate win. The section enters by
        // name, so a repeated header shares its keys with the earlier one.
        if (!m_keyIndex.contains(key))
            m_keyIndex.insert(key, i);
    }
}

QByteArray IniFile::content() const
{
    QByteArray out;
    qsizetype total = 0;
    for (const Line &line : m_lines)
        total += line.raw.size() + 1;
    out.reserve(total);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            out.append('\n');
        out.append(m_lines[i].raw);
    }
    if (!m_lines.empty() && m_finalNewline)
        out.append('\n');
    return out;
}

// The pointer is valid only until m_lines changes. Null means the key is absent.
const IniFile::Line *IniFile::find(const QString &section, const QString &key) const
{
    const auto it = m_keyIndex.constFind(indexKey(section, key));
    if (it == m_keyIndex.constEnd())
        return nullptr;
    return &m_lines[static_cast<size_t>(it.value())];
}

bool IniFile::containsSection(const QString &section) const
{
    // The nameless section has no header, so it exists when some key stands before the first one.
    // An explicit "[]" header is still found through the index below.
    if (fold(section).isEmpty()) {
        for (const Line &line : m_lines) {
            if (line.sectionIndex < 0 && line.kind == LineKind::Key)
                return true;
        }
    }
    return m_sectionIndex.contains(fold(section));
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return find(section, key) != nullptr;
}

QStringList IniFile::keys(const QString &section) const
{
    const QString folded = fold(section);
    QStringList names;
    for (const Line &line : m_lines) {
        if (line.kind != LineKind::Key)
            continue;
        // Compares the owner's name, not its position, so keys from all headers of the same name
        // are gathered.
        const QString owner = line.sectionIndex < 0
            ? QString() : m_lines[static_cast<size_t>(line.sectionIndex)].name;
        if (fold(owner) != folded)
            continue;
        bool seen = false;
        for (const QString &name : std::as_const(names))
            seen = seen || name.compare(line.name, Qt::CaseInsensitive) == 0;
        if (!seen)
            names.append(line.name);
    }
    return names;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line &line : m_lines) {
        // The pointer difference is the line's own position; only the first header of a name
        // matches the index.
        if (line.kind == LineKind::Section && m_sectionIndex.value(fold(line.name), -1)
                == &line - m_lines.data())
            names.append(line.name);
    }
    return names;
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    const Line *line = find(section, key);
    // A key with nothing after "=" is present and gives an empty text, not the default; intValue()
    // and realValue() do fall back to it.
    return line != nullptr ? line->value : defaultValue;
}

int IniFile::intValue(const QString &section, const QString &key, int defaultValue) const
{
    const Line *line = find(section, key);
    int result = 0;
    if (line == nullptr || !parseLeadingInt(line->value, &result))
        return defaultValue;
    return result;
}

bool IniFile::boolValue(const QString &section, const QString &key, bool defaultValue) const
{
    return intValue(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::realValue(const QString &section, const QString &key,
                          double defaultValue) const
{
    const Line *line = find(section, key);
    double result = 0.0;
    if (line == nullptr || !parseReal(line->value, &result))
        return defaultValue;
    return result;
}

bool IniFile::parseLeadingInt(const QString &text, int *out)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    qint64 magnitude = 0;
    // The limit is 2147483648, one above the largest int, so that "-2147483648" can pass;
    // "2147483648" is rejected after the sign is applied. Testing inside the loop stops long digit
    // strings before the 64-bit magnitude can overflow.
    constexpr qint64 kLimit = qint64{std::numeric_limits<int>::max()} + 1;
    while (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9') {
        magnitude = magnitude * 10 + (t.at(i).unicode() - u'0');
        if (magnitude > kLimit)
            return false;
        ++i;
    }
    if (i == firstDigit)
        return false;
    const qint64 signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int>::max())
        return false;
    *out = static_cast<int>(signedValue);
    return true;
}

bool IniFile::parseReal(const QString &text, double *out)
{
    QString t = text.trimmed();
    // "1,5" reads as 1.5, but "1,234.5" becomes "1.234.5" and fails, so thousands separators are
    // not accepted. Unlike parseLeadingInt(), text after the number fails too.
    t.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return false;
    *out = value;
    return true;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &text)
{
    // Checked before anything is touched, so a refusal leaves the lines as they were.
    if (!validName(section, false) || !validName(key, true))
        return false;
    const QByteArray encoded = encodeValue(text);
    const QString eol = m_crlf ? QStringLiteral("\r") : QString();

    if (const auto it = m_keyIndex.constFind(indexKey(section, key));
            it != m_keyIndex.constEnd()) {
        // Rewrite in place, keeping the key's spelling and the spacing around "=".
        Line &line = m_lines[static_cast<size_t>(it.value())];
        // For "Key =  old" the "=" is at 4 and the value starts at 7, so "Key =  " is kept and
        // everything after it is replaced, including a trailing "; note", which counts as value
        // text.
        const qsizetype eq = line.raw.indexOf('=');
        qsizetype valueStart = eq + 1;
        while (valueStart < line.raw.size()
               && (line.raw.at(valueStart) == ' ' || line.raw.at(valueStart) == '\t'))
            ++valueStart;
        // The key keeps the reading it had: a line that was read as Latin-1 has its
        // prefix converted, so that the rewritten line (now UTF-8) names the same key.
        QByteArray prefix = line.raw.left(valueStart);
        QByteArray whole = line.raw;
        if (whole.endsWith('\r'))
            whole.chop(1);
        // The whole line is tested, not just the prefix, because decodeLine() judged it whole: a
        // bad byte in the value also made the key read as Latin-1.
        if (!isValidUtf8(whole))
            prefix = QString::fromLatin1(prefix).toUtf8();
        QByteArray raw = prefix + encoded;
        if (line.raw.endsWith('\r'))
            raw.append('\r');
        line = parseLine(raw);
        rebuildIndex();
        return true;
    }

    const QByteArray newLine = key.trimmed().toUtf8() + '=' + encoded + eol.toLatin1();
    const auto sectionIt = m_sectionIndex.constFind(fold(section));
    if (sectionIt != m_sectionIndex.constEnd()) {
        // After the last key of the section's first header, before blank lines and the
        // comments that lead to the next section.
        const int header = sectionIt.value();
        // With "[A]", "x=1", a blank line and "[B]" at 0 to 3, insertAt starts at 1 and moves to
        // 2, so the new key lands before the blank line. A section without keys gets it right
        // below its header.
        size_t insertAt = static_cast<size_t>(header) + 1;
        for (size_t i = insertAt; i < m_lines.size() && m_lines[i].kind != LineKind::Section;
             ++i) {
            if (m_lines[i].kind == LineKind::Key)
                insertAt = i + 1;
        }
        if (insertAt == m_lines.size())
            m_finalNewline = true;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                       parseLine(newLine));
        rebuildIndex();
        return true;
    }

    // A blank line sets the new section apart, unless the file is empty or already ends with one.
    if (!m_lines.empty() && !isBlank(m_lines.back().raw))
        m_lines.push_back(parseLine(eol.toLatin1()));
    m_lines.push_back(parseLine('[' + section.trimmed().toUtf8() + ']' + eol.toLatin1()));
    m_lines.push_back(parseLine(newLine));
    m_finalNewline = true;
    rebuildIndex();
    return true;
}

bool IniFile::setIntValue(const QString &section, const QString &key, int value)
{
    return setValue(section, key, QString::number(value));
}

bool IniFile::setBoolValue(const QString &section, const QString &key, bool value)
{
    return setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::save()
{
    // An unreadable file was loaded as empty, so writing now would wipe out its real content.
    if (m_path.isEmpty() || m_unreadable)
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = content();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // Only commit() replaces the old file; returning earlier discards the temporary one.
    if (!file.commit())
        return false;
    m_exists = true;
    return true;
}

} // namespace vt::platform
