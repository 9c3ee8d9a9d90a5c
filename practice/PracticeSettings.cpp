#include "PracticeSettings.h"

#include <AppFolder.h>

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace practice {

namespace {

QStringList readLines(const QString &path, bool *found)
{
    QFile file(path);
    *found = file.open(QIODevice::ReadOnly);
    if (!*found)
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char('\n'));
}

bool isSection(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Index of the line holding section/key, -1 when absent; *sectionEnd receives the line after
// the section's last entry (or -1 when the section is absent).
int findKey(const QStringList &lines, const QString &section, const QString &key,
            int *sectionEnd)
{
    bool inSection = false;
    *sectionEnd = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSection(lines.at(i), &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                *sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (!lines.at(i).trimmed().isEmpty())
            *sectionEnd = i + 1;
        const qsizetype eq = lines.at(i).indexOf(QLatin1Char('='));
        if (eq > 0 && lines.at(i).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool readBool(const QString &path, const char *section, const char *key, bool defaultValue)
{
    const QString v = readIniValue(path, QLatin1String(section), QLatin1String(key)).trimmed();
    if (v.isEmpty())
        return defaultValue;
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1"))
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0"))
        return false;
    return defaultValue;
}

int readInt(const QString &path, const char *section, const char *key, int defaultValue)
{
    bool ok = false;
    const int v = readIniValue(path, QLatin1String(section), QLatin1String(key)).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

} // namespace

QString equorixIniPath(const QString &appFolder)
{
    return vt::platform::findFileNoCase(appFolder, QStringLiteral("Equorix.INI"));
}

QString readIniValue(const QString &path, const QString &section, const QString &key,
                     const QString &defaultValue)
{
    bool found = false;
    const QStringList lines = readLines(path, &found);
    int sectionEnd = -1;
    const int index = findKey(lines, section, key, &sectionEnd);
    if (index < 0)
        return defaultValue;
    const QString &line = lines.at(index);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

PracticeSettings readPracticeSettings(const QString &appFolder)
{
    PracticeSettings s;
    const QString path = equorixIniPath(appFolder);
    s.fileFound = QFile::exists(path);
    if (!s.fileFound)
        return s;
    s.language = readInt(path, "Main", "Language", s.language);
    s.createAlias = readBool(path, "Main", "CreateAlias", s.createAlias);
    s.ageAdulte = readInt(path, "Main", "AgeAdulte", s.ageAdulte);
    s.infoCnil = readBool(path, "Main", "InfoCnil", s.infoCnil);
    s.changeLanguage = readBool(path, "Main", "ChangeLanguage", s.changeLanguage);
    s.userFilter = readBool(path, "Options", "UserFilter", s.userFilter);
    s.saveActive = readBool(path, "Options", "SaveActive", s.saveActive);
    s.saveFreq = readInt(path, "Options", "SaveFreq", s.saveFreq);
    s.saveIndex = readInt(path, "Options", "SaveIndex", s.saveIndex);
    return s;
}

bool writePracticeSetting(const QString &appFolder, const QString &section, const QString &key,
                          const QString &value)
{
    return writeIniValue(equorixIniPath(appFolder), section, key, value);
}

bool writeIniValue(const QString &path, const QString &section, const QString &key,
                   const QString &value)
{
    bool found = false;
    QStringList lines = readLines(path, &found);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int sectionEnd = -1;
    const int index = findKey(lines, section, key, &sectionEnd);
    const QString entry = key + QLatin1Char('=') + value;
    if (index >= 0) {
        lines[index] = entry;
    } else if (sectionEnd >= 0) {
        lines.insert(sectionEnd, entry);
    } else {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    }
    // Written through a temporary file so that a crash never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    return file.commit();
}

} // namespace practice
